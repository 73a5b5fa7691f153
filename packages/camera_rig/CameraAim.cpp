/*
 * Works out the rotation that points a camera at its target. Undamped, it looks straight at the
 * aim point; damped, it splits the old and wanted directions into heading and tilt, closes part of
 * each gap and rebuilds a rotation with no roll. Nothing is kept between calls, so the caller
 * passes in the previous rotation.
 */
#include "packages/camera_rig/CameraAim.h"

#include <cmath>

#include "packages/camera_rig/CameraPose.h"

namespace pt {
namespace {

// Heading and tilt in degrees of a direction: a positive tilt looks down.
void HeadingAndTilt(const Vec3& direction, float& heading, float& tilt) {
  Vec3 d = glm::normalize(direction);
  heading = std::atan2(d.x, d.z) * math::kRad2Deg;
  // Rounding can push y just past 1, where asin gives NaN; hence the clamp.
  tilt = -std::asin(math::Clamp(d.y, -1.0f, 1.0f)) * math::kRad2Deg;
}

}  // namespace

void CameraAim::Reflect(TypeBuilder<CameraAim>& t) {
  t.Field("m_TrackedObjectOffset", &CameraAim::m_TrackedObjectOffset)
      .Field("m_HorizontalDamping", &CameraAim::m_HorizontalDamping)
      .Field("m_VerticalDamping", &CameraAim::m_VerticalDamping);
}

Vec3 CameraAim::AimPoint(const Transform& target) const {
  return target.Position() + target.Rotation() * m_TrackedObjectOffset;
}

Quat CameraAim::Rotation(const Transform& target, const Vec3& position, const Quat& previous,
                         float dt, bool damp) const {
  Vec3 toTarget = AimPoint(target) - position;
  if (glm::dot(toTarget, toTarget) < 1e-10f) return previous;  // standing on the point
  if (!damp) return math::LookRotation(toTarget);

  float heading, tilt, wantHeading, wantTilt;
  HeadingAndTilt(previous * Vec3(0, 0, 1), heading, tilt);
  HeadingAndTilt(toTarget, wantHeading, wantTilt);
  // Headings wrap at 180, so a plain difference from 170 to -170 would turn 340 degrees the long
  // way round instead of 20.
  heading += math::DeltaAngle(heading, wantHeading) * DampingFraction(m_HorizontalDamping, dt);
  tilt += (wantTilt - tilt) * DampingFraction(m_VerticalDamping, dt);
  return math::Euler(tilt, heading, 0.0f);
}

PT_REGISTER_COMPONENT(CameraAim);

}  // namespace pt
