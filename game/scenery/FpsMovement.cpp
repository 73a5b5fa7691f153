/*
 * Builds a velocity from the two input axes in the object's own frame, limits it, adds the fall
 * and moves the character controller by one frame's share.
 */
#include "game/scenery/FpsMovement.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

PT_REGISTER_COMPONENT(FpsMovement);

void FpsMovement::Reflect(pt::TypeBuilder<FpsMovement>& t) {
  t.Field("speed", &FpsMovement::speed)
      .Field("gravity", &FpsMovement::gravity)
      .Field("_charCont", &FpsMovement::_charCont);
}

void FpsMovement::Start() {
  _charCont = GetComponent<pt::CharacterController>();
}

void FpsMovement::Update() {
  pt::CharacterController* cc = _charCont.Get();
  if (!cc) return;
  pt::Engine& engine = GetEngine();
  const pt::Input& in = engine.GetService<pt::Input>();
  pt::Vec3 v(in.GetAxis("Horizontal") * speed, 0, in.GetAxis("Vertical") * speed);
  // With both axes at 1 and speed 6 the length is about 8.49, so each part is cut to about 4.24.
  // Shorter vectors pass unchanged, which keeps partial input slow.
  if (glm::length(v) > speed) v = glm::normalize(v) * speed;
  // Set after the limit, so that falling doesn't use up walking speed.
  v.y = gravity;
  cc->Move(GetTransform().TransformDirection(v * engine.GetTime().DeltaTime()));
}
