/*
 * Splits the steering between two steps: Update handles the leave button, settles the speed and
 * turns the transform, while FixedUpdate sets the body's velocity along the facing that Update
 * left. Both share velocityCurrent, so a value raised above velocity drives the body faster until
 * Update wears it down.
 */
#include "game/world/ShipController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/QuestSignal.h"
#include "game/world/ScenDriveCarAction.h"
#include "packages/input_device/InputDevice.h"

PT_REGISTER_COMPONENT(ShipController);

void ShipController::Reflect(pt::TypeBuilder<ShipController>& t) {
  using C = ShipController;
  t.Field("velocity", &C::velocity)
      .Field("driveCar", &C::driveCar)
      .Field("rig", &C::rig)
      .Field("velocityCurrent", &C::velocityCurrent)
      .Field("MoveVec", &C::MoveVec)
      .Field("m_TurnAmount", &C::m_TurnAmount);
}

void ShipController::OnEnable() {
  QuestSignal::Send(GetGameObject(), 0);
}

void ShipController::Update() {
  pt::Engine& engine = GetEngine();
  const pt::InputDevice& input = pt::InputDevice::Active(engine);
  if (input.GetButtonUp(4) && driveCar) {
    driveCar->StopDrive();
    return;
  }
  // Surplus speed drains by velocity each second: at velocity 10, a velocityCurrent of 15 is back
  // near 10 after half a second, and the else branch then settles it exactly.
  if (velocityCurrent > velocity)
    velocityCurrent -= engine.GetTime().DeltaTime() * velocity;
  else
    velocityCurrent = velocity;
  const pt::Vec2 stick = input.LeftStick();
  if (stick.x != 0 || stick.y != 0) {
    m_TurnAmount = stick.x;
    GetTransform().Rotate(pt::Vec3(0, 1, 0),
                          m_TurnAmount * 100.0f * engine.GetTime().FixedDeltaTime(),
                          pt::Space::World);
  }
}

void ShipController::FixedUpdate() {
  if (!rig) return;
  const pt::Vec2 stick = pt::InputDevice::Active(GetEngine()).LeftStick();
  const float vy = rig->Velocity().y;
  if (stick.x == 0 && stick.y == 0) {
    MoveVec = pt::Vec3(0, vy, 0);
  } else {
    const pt::Vec3 forward = GetTransform().Forward();
    MoveVec = pt::Vec3(forward.x, 0, forward.z) * (velocityCurrent * stick.y);
    // The vertical speed is carried over, so gravity and lift keep acting on the body.
    MoveVec.y = vy;
  }
  rig->SetVelocity(MoveVec);
}
