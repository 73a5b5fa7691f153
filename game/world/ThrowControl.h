#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/BallControl.h"

// Turns a one-finger gesture into a throw of the ball it sits on: a touch that begins on the
// ball picks it up (it follows the finger with gravity off), and lifting the finger higher on
// the screen than where the gesture started throws it, harder the longer the upward flick;
// sideways motion steers, gently for small motions. The ball can be picked up again once the
// reset after a throw has come.
class ThrowControl : public pt::Component {
 public:
  static constexpr float kRayLength = 100;

  pt::Vec2 sensivity{8, 100};         // horizontal and vertical gesture gain
  float speed = 5;                    // force scale
  float resetBallAfterSeconds = 5;    // from a throw to the reset
  float lerpTimeFactorOnTouch = 7;    // how fast a held ball follows the finger
  bool isThrowBackAvailable = false;  // also throw gestures that end below their start
  bool isFullPathThrow = true;        // measure from the grab (else over the last frame only)
  pt::Vec3 direction{0};
  pt::Vec3 inputPositionCurrent{0};  // pixels; z is the depth while dragging
  pt::Vec2 inputPositionPivot{0};
  pt::Vec2 inputPositionDifference{0};  // the last throw's vertical and horizontal measures
  pt::Handle<BallControl> ballControl;
  pt::Handle<pt::Rigidbody> _rigidbody;
  pt::RaycastHit raycastHit;
  bool isThrown = false;
  bool isHolding = false;
  bool isInputBegan = false;
  bool isInputEnded = false;
  bool isInputLast = false;

  static void Reflect(pt::TypeBuilder<ThrowControl>& t);

  void Start() override;
  void Update() override;
  void Reset();

 private:
  void TryGrab();
  void Drag();
  void Throw();
};
