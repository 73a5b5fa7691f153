#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// Looks after the breakable objects under its object: how many are broken, and making them all
// whole again.
class BreakableManager : public Component {
 public:
  int brokenCount = 0;

  static void Reflect(TypeBuilder<BreakableManager>& t);
  void Update() override;
  void ResetAll();
  int CountBroken() const;
};

}  // namespace pt
