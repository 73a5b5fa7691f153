#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMoveController.h"

// Buoyancy: every physics step a lift at `buoyancyCentreOffset` (in the body's frame), of one
// gravity (9.81 N a unit of factor, whatever the mass) at the water line fading to none
// `floatHeight` above it, and growing below it; vertical speed is damped by `bounceDamp`.
class ShipFloatAI : public pt::Component {
 public:
  float waterLevel = 0.0f;
  float floatHeight = 1.0f;
  float bounceDamp = 0.05f;
  pt::Vec3 buoyancyCentreOffset{0};
  pt::Vec3 actionPoint{0}, uplift{0};  // the last lift's point and force
  pt::Handle<pt::Rigidbody> body;
  // When set, the body floats only while this dog is in the water.
  pt::Handle<PlayerMoveController> PMC;

  static void Reflect(pt::TypeBuilder<ShipFloatAI>& t);

  void Start() override;
  void FixedUpdate() override;

 private:
  bool warnedHeight_ = false;
};
