/*
 * Settles a bird whenever its Flock is off, the switch GlobalFlock::SetFlying throws. Update calls
 * Settle each frame until grounded_ is set, after which no more rays are cast; taking off clears
 * the flag, so the next landing settles afresh.
 */
#include "game/world/PigeonGround.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/world/Flock.h"

PT_REGISTER_COMPONENT(PigeonGround);

namespace {
constexpr float kRayLift = 0.5f;  // the ray starts this far above the feet
constexpr float kRayReach = 60.0f;
}  // namespace

void PigeonGround::Reflect(pt::TypeBuilder<PigeonGround>& t) {
  t.Field("glideSpeed", &PigeonGround::glideSpeed).Field("levelSpeed", &PigeonGround::levelSpeed);
}

// A bird with no Flock counts as landed and is settled too.
bool PigeonGround::Flying() const {
  const Flock* f = flock_.Get();
  return f && f->IsEnabled();
}

void PigeonGround::Start() {
  flock_ = GetComponent<Flock>();
  // Ground is anything solid below but the dog; triggers are passed through.
  groundMask_ = pt::kDefaultRaycastLayers & ~pt::LayerMask::GetMask("Player");
  // An infinite drop makes any ground in reach count as arrived and skips the rotation blend. The
  // mask must be set before this call.
  if (!Flying()) Settle(std::numeric_limits<float>::infinity(), 1.0f);
}

void PigeonGround::Update() {
  if (Flying()) {
    grounded_ = false;
    return;
  }
  if (grounded_) return;
  const float dt = GetEngine().GetTime().DeltaTime();
  Settle(glideSpeed * dt, dt);
}

void PigeonGround::Settle(float maxDrop, float dt) {
  pt::Transform& t = GetTransform();
  const pt::Vec3 p = t.Position();
  pt::RaycastHit hit;
  if (!pt::Physics::Raycast(p + pt::Vec3(0, kRayLift, 0), pt::Vec3(0, -1, 0), &hit, kRayReach,
                            groundMask_, pt::QueryTriggerInteraction::Ignore)) {
    grounded_ = true;  // nothing below: stay where it is
    return;
  }
  // Negative when the ground is above the feet, which the lifted ray can find; the bird is then
  // raised onto it at once.
  const float drop = p.y - hit.point.y;
  const bool arrives = drop <= maxDrop;
  // At 2.5 m/s and a 0.02 s frame maxDrop is 0.05, so a bird 3 m up moves to 2.95 m.
  t.SetPosition(pt::Vec3(p.x, arrives ? hit.point.y : p.y - maxDrop, p.z));

  // Level out, keeping the heading.
  pt::Vec3 f = t.Forward();
  f.y = 0;
  if (glm::dot(f, f) > 1e-8f) {
    const pt::Quat level = pt::math::LookRotation(f);
    t.SetRotation(std::isinf(maxDrop) ? level
                                      : pt::math::Slerp(t.Rotation(), level, levelSpeed * dt));
  }
  // A bird that has touched down but is still tilted is not grounded yet, so later frames go on
  // levelling it.
  grounded_ = arrives && pt::math::Angle(t.Rotation(), pt::math::LookRotation(f)) < 0.5f;
}
