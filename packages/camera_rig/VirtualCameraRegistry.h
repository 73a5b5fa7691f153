#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace pt {

class VirtualCameraBase;

// The live virtual cameras of an engine, so brains find them without searching the scene.
class VirtualCameraRegistry : public Service {
 public:
  explicit VirtualCameraRegistry(Engine&) {}

  void Add(VirtualCameraBase* camera);
  void Remove(VirtualCameraBase* camera);
  // Live cameras the brain chooses among (those not managed by a state-driven camera).
  std::vector<VirtualCameraBase*> TopLevel() const;

 private:
  std::vector<Handle<VirtualCameraBase>> cameras_;
};

}  // namespace pt
