#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace pt {

// What a virtual camera asks of the real camera: where it stands, where it looks, its lens.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;  // vertical, degrees
};

// `t` 0 gives `a`, 1 gives `b`.
inline CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
  return {a.position + (b.position - a.position) * t, math::Slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

// The part of the remaining distance to cover this frame for a damping time in seconds: after
// `damping` seconds about 99% of a fixed gap is closed, whatever the frame rate. No damping
// closes the gap at once.
inline float DampingFraction(float damping, float dt) {
  if (damping <= 0.0f) return 1.0f;
  if (dt <= 0.0f) return 0.0f;
  return 1.0f - std::exp(-4.6f * dt / damping);
}

}  // namespace pt
