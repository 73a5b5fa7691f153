#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"

// A walker for test scenes: the "Horizontal" and "Vertical" axes move its character
// controller at `speed` (never faster on a diagonal), falling at the constant `gravity`.
class FpsMovement : public pt::Component {
 public:
  float speed = 6;
  float gravity = -9.8f;
  pt::Handle<pt::CharacterController> _charCont;

  static void Reflect(pt::TypeBuilder<FpsMovement>& t);
  void Start() override;
  void Update() override;
};
