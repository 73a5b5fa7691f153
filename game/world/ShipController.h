#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

class ScenDriveCarAction;

// Steers a vehicle with the input device while the dog is seated (enabled by the boarding
// item a second after boarding): the stick's x turns it, its y drives it along its facing;
// action button 4 leaves.
class ShipController : public pt::Component {
 public:
  float velocity = 10.0f;  // cruising speed, units per second
  pt::Handle<ScenDriveCarAction> driveCar;
  pt::Handle<pt::Rigidbody> rig;
  float velocityCurrent = 0.0f;
  pt::Vec3 MoveVec{0};
  float m_TurnAmount = 0.0f;

  static void Reflect(pt::TypeBuilder<ShipController>& t);

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
};
