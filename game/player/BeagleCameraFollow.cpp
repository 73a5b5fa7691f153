/*
 * Moves the camera a share of the way to the target's position plus offset, then turns it to the
 * target; without a target it stays put.
 */
#include "game/player/BeagleCameraFollow.h"

#include <algorithm>

#include "engine/core/Engine.h"

PT_REGISTER_COMPONENT(BeagleCameraFollow);

void BeagleCameraFollow::Reflect(pt::TypeBuilder<BeagleCameraFollow>& t) {
  t.Field("target", &BeagleCameraFollow::target)
      .Field("offset", &BeagleCameraFollow::offset)
      .Field("SmoothSpeed", &BeagleCameraFollow::SmoothSpeed);
}

// After the animation step, so the camera sees the pose of this frame.
void BeagleCameraFollow::LateUpdate() {
  if (!target) return;
  pt::Transform& t = GetTransform();
  // SmoothSpeed 1 and a 0.02 s frame cover 2% of the remaining distance.
  const float k = std::clamp(SmoothSpeed * GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
  t.SetPosition(glm::mix(t.Position(), target->Position() + offset, k));
  t.LookAt(*target);
}
