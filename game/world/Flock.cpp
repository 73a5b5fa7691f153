/*
 * Steers and moves one bird each frame around its flock's home. Update turns the bird back when it
 * is outside the box and otherwise runs ApplyRules at random; either way it then flies along its
 * own forward axis. Birds read each other's position and speed directly from the home's list, so a
 * change in one spreads when its neighbours next apply the rules.
 */
#include "game/world/Flock.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/GlobalFlock.h"

PT_REGISTER_COMPONENT(Flock);

void Flock::Reflect(pt::TypeBuilder<Flock>& t) {
  using C = Flock;
  t.Field("myFlockManager", &C::myFlockManager)
      .Field("rotationSpeed", &C::rotationSpeed)
      .Field("minSpeed", &C::minSpeed)
      .Field("maxSpeed", &C::maxSpeed)
      .Field("speed", &C::speed)
      .Field("neighbourDistance", &C::neighbourDistance)
      .Field("turning", &C::turning);
}

void Flock::Start() {
  speed = GetEngine().GetRandom().Range(minSpeed, maxSpeed);
  myFlockManager = GetComponentInParent<GlobalFlock>();
  animator_ = GetComponentInChildren<pt::Animator>();
}

void Flock::TurnTowards(const pt::Vec3& direction, float dt) {
  pt::Transform& t = GetTransform();
  // Covers a share of the remaining turn: at rotationSpeed 4 and a 0.02 s frame, 8%. The direction
  // must not be zero, which both callers check.
  t.SetRotation(
      pt::math::Slerp(t.Rotation(), pt::math::LookRotation(direction), rotationSpeed * dt));
}

void Flock::Update() {
  GlobalFlock* home = myFlockManager.Get();
  if (!home) return;  // a bird without a flock keeps still
  pt::Engine& engine = GetEngine();
  const float dt = engine.GetTime().DeltaTime();
  pt::Transform& t = GetTransform();
  const pt::Vec3 centre = home->GetTransform().Position();
  const pt::Vec3 limits = home->flightLimits;
  const pt::Vec3 p = t.Position();
  // The limits count from the centre to each side, so a limit of 5 makes the box 10 wide.
  const pt::Vec3 off = glm::abs(p - centre);
  const bool inside = off.x <= limits.x && off.y <= limits.y && off.z <= limits.z;
  if (inside) {
    turning = false;
    if (engine.GetRandom().Range(0, kRuleDice) == 0) ApplyRules(*home, dt);
  } else {
    turning = true;
    const pt::Vec3 back = centre - p;
    if (glm::dot(back, back) >= 1e-10f) TurnTowards(back, dt);
    speed = engine.GetRandom().Range(minSpeed, maxSpeed);
  }
  t.Translate(pt::Vec3(0, 0, speed * dt), pt::Space::Self);
  if (pt::Animator* a = animator_.Get()) a->speed = speed;
}

void Flock::ApplyRules(GlobalFlock& home, float dt) {
  const pt::Vec3 p = GetTransform().Position();
  pt::Vec3 centreSum(0), avoidSum(0);
  // The sum starts above zero, so the average comes out a little high: two neighbours at speed 3
  // give 6.2 / 2 = 3.1.
  float groupSpeed = 0.2f;
  int groupSize = 0;
  const float reach2 = neighbourDistance * neighbourDistance;
  for (const pt::Handle<Flock>& h : home.Birds()) {
    const Flock* other = h.Get();
    if (!other || other == this) continue;
    const pt::Vec3 q = other->GetTransform().Position();
    const pt::Vec3 d = p - q;
    const float dist2 = glm::dot(d, d);
    if (dist2 > reach2) continue;
    centreSum += q;
    ++groupSize;
    groupSpeed += other->speed;
    if (dist2 < kAvoidDistance * kAvoidDistance) avoidSum += d;
  }
  // Leaves speed and heading alone and avoids dividing by zero.
  if (groupSize < 1) return;
  const pt::Vec3 centre = centreSum / float(groupSize) + (home.goalPos - p);
  speed = groupSpeed / float(groupSize);
  const pt::Vec3 direction = (centre + avoidSum) - p;
  if (glm::dot(direction, direction) >= 1e-10f) TurnTowards(direction, dt);
}
