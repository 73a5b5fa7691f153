#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Places a companion dog ("OutDoor/Partner") at each of its spots at the first update.
class LoadPartner : public pt::Component {
 public:
  static constexpr const char* kTemplate = "OutDoor/Partner";

  std::vector<pt::Handle<pt::Transform>> partnerTrans;
  bool ScalePlayer = false;
  float playerScale = 1.0f;

  static void Reflect(pt::TypeBuilder<LoadPartner>& t);
  void Start() override;
};
