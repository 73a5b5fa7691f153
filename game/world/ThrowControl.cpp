/*
 * Turns a one-finger swipe into a throw. Update copies the touch into the input fields, TryGrab
 * starts a hold when the touch lands on this object, Drag pulls it after the finger, and Throw
 * converts the distance from inputPositionPivot into a force. The flags isHolding and isThrown
 * gate these stages: after a throw no new grab is accepted until the delayed Reset clears
 * isThrown.
 */
#include "game/world/ThrowControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

PT_REGISTER_COMPONENT(ThrowControl);

void ThrowControl::Reflect(pt::TypeBuilder<ThrowControl>& t) {
  using C = ThrowControl;
  t.Field("sensivity", &C::sensivity)
      .Field("speed", &C::speed)
      .Field("resetBallAfterSeconds", &C::resetBallAfterSeconds)
      .Field("lerpTimeFactorOnTouch", &C::lerpTimeFactorOnTouch)
      .Field("isThrowBackAvailable", &C::isThrowBackAvailable)
      .Field("isFullPathThrow", &C::isFullPathThrow)
      .Field("direction", &C::direction)
      .Field("inputPositionCurrent", &C::inputPositionCurrent)
      .Field("inputPositionPivot", &C::inputPositionPivot)
      .Field("inputPositionDifference", &C::inputPositionDifference)
      .Field("ballControl", &C::ballControl)
      .Field("_rigidbody", &C::_rigidbody)
      .Field("isThrown", &C::isThrown)
      .Field("isHolding", &C::isHolding)
      .Field("isInputBegan", &C::isInputBegan)
      .Field("isInputEnded", &C::isInputEnded)
      .Field("isInputLast", &C::isInputLast)
      .Method("Reset", &C::Reset);
}

void ThrowControl::Start() {
  _rigidbody = GetComponent<pt::Rigidbody>();
  ballControl = GetComponent<BallControl>();
  Reset();
}

void ThrowControl::Reset() {
  // Drops a Reset still pending from a throw, which would otherwise cut into a later hold or
  // flight.
  CancelInvoke();
  isThrown = false;
  isHolding = false;
  if (pt::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(pt::Vec3(0));
    body->SetAngularVelocity(pt::Vec3(0));
  }
  GetTransform().SetRotation(pt::Quat(1, 0, 0, 0));
}

void ThrowControl::Update() {
  const pt::Input& input = GetEngine().GetService<pt::Input>();
  if (input.TouchCount() != 1) return;  // a second finger is no gesture
  const pt::Touch touch = input.GetTouch(0);
  isInputBegan = touch.phase == pt::TouchPhase::Began;
  isInputEnded = touch.phase == pt::TouchPhase::Ended;
  isInputLast = true;
  inputPositionCurrent = pt::Vec3(touch.position, 0);

  if (isHolding) Drag();
  if (isThrown) return;
  if (isInputBegan) TryGrab();
  if (isInputEnded && isHolding) {
    pt::Log::Info("----------isInputEnded---------");
    if (isThrowBackAvailable || inputPositionCurrent.y > inputPositionPivot.y) Throw();
  }
  // Without isFullPathThrow the pivot trails by one handled frame, so a release measures just the
  // last bit of motion. With it the pivot stays where TryGrab put it and the whole swipe counts.
  if (!isFullPathThrow) inputPositionPivot = pt::Vec2(inputPositionCurrent);
}

void ThrowControl::TryGrab() {
  pt::Camera* camera = pt::Camera::Main(GetEngine());
  if (!camera) return;
  const pt::Ray ray = camera->ScreenPointToRay(pt::Vec2(inputPositionCurrent));
  // Triggers are skipped: the court's zones enclose the ball.
  if (!pt::Physics::Raycast(ray.origin, ray.direction, &raycastHit, kRayLength, pt::kAllLayers,
                            pt::QueryTriggerInteraction::Ignore))
    return;
  // The ray's first hit must be this very object, so anything solid in front of it blocks the
  // grab.
  if (!raycastHit.collider || &raycastHit.collider->GetGameObject() != &GetGameObject()) return;
  pt::Log::Info("----------------raycastHit.transform----------------" + GetGameObject().Name());
  isHolding = true;
  // Gravity is off during the hold so the body does not gather falling speed between drags; Throw
  // turns it back on.
  if (_rigidbody) _rigidbody->SetUseGravity(false);
  if (isFullPathThrow) inputPositionPivot = pt::Vec2(inputPositionCurrent);
}

void ThrowControl::Drag() {
  pt::Camera* camera = pt::Camera::Main(GetEngine());
  if (!camera) return;
  pt::Transform& ball = GetTransform();
  // The ball's own screen depth puts the target under the finger at the depth the ball already
  // has.
  inputPositionCurrent.z = camera->WorldToScreenPoint(ball.Position()).z;
  const pt::Vec3 target = camera->ScreenToWorldPoint(inputPositionCurrent);
  // At 0.02 s and a factor of 10 the ball covers 0.2 of the gap; the clamp keeps a long frame from
  // carrying it past the finger.
  const float f = std::clamp(GetEngine().GetTime().DeltaTime() * lerpTimeFactorOnTouch, 0.0f, 1.0f);
  ball.SetPosition(ball.Position() + (target - ball.Position()) * f);
}

void ThrowControl::Throw() {
  pt::Log::Info("---------Throw----------");
  if (BallControl* ball = ballControl.Get()) ball->SetThrown();
  if (_rigidbody) _rigidbody->SetUseGravity(true);
  const pt::Application& app = GetEngine().App();
  const float w = static_cast<float>(std::max(1, app.ScreenWidth()));
  const float h = static_cast<float>(std::max(1, app.ScreenHeight()));
  const pt::Vec2 p(inputPositionCurrent);
  const float vertical = sensivity.y * (p.y - inputPositionPivot.y) / h;
  // With sensivity.x at 1, a move of 0.5 of the width steers 0.25 and one of -0.1 steers -0.01.
  const float d = (p.x - inputPositionPivot.x) / w;
  const float horizontal =
      sensivity.x * d * std::abs(d);  // a signed square: small moves steer little
  // Note the order: x holds the vertical part and y the horizontal one.
  inputPositionDifference = pt::Vec2(vertical, horizontal);
  const pt::Camera* camera = pt::Camera::Main(GetEngine());
  const pt::Quat view = camera ? camera->GetTransform().Rotation() : pt::Quat(1, 0, 0, 0);
  direction = view * pt::Vec3(horizontal, 0, 1);
  // The vertical part scales the whole force, steering included, so a longer upward swipe throws
  // harder and a downward one, possible with isThrowBackAvailable, reverses it.
  if (_rigidbody) _rigidbody->AddForce(vertical * speed * (direction + pt::Vec3(0, 1, 0)));
  isThrown = true;
  isHolding = false;
  Invoke("Reset", resetBallAfterSeconds);
}
