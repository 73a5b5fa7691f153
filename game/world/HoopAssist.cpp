#include "game/world/HoopAssist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

PT_REGISTER_COMPONENT(HoopAssist);

void HoopAssist::Reflect(pt::TypeBuilder<HoopAssist>& t) {
  using C = HoopAssist;
  t.Field("target", &C::target).Field("window", &C::window).Field("maxTurn", &C::maxTurn);
}

void HoopAssist::Start() {
  thrower_ = GetComponent<ThrowControl>();
  body_ = GetComponent<pt::Rigidbody>();
}

void HoopAssist::FixedUpdate() {
  const ThrowControl* thrower = thrower_.Get();
  pt::Rigidbody* body = body_.Get();
  if (!thrower || !body || !thrower->isThrown) {
    phase_ = Idle;
    return;
  }
  // The throw's force goes into the velocity in the first step after the flick; the assist
  // looks at the flight one step later.
  if (phase_ == Idle) {
    phase_ = Launching;
  } else if (phase_ == Launching) {
    phase_ = Done;
    Assist(*body);
  }
}

float HoopAssist::NeededScale(const pt::Vec3& from, const pt::Vec3& velocity, const pt::Vec3& to,
                              const pt::Vec3& gravity, float step) {
  const float across = std::hypot(velocity.x, velocity.z);
  const float distance = std::hypot(to.x - from.x, to.z - from.z);
  if (across < 1e-3f || distance < 1e-3f) return 0;
  // Stepped integration (velocity first, then position) falls half a step's worth of gravity
  // per second further than the smooth arc: the same as starting with that much less climb.
  const float g = gravity.y;
  const float climb = velocity.y / across;  // rise per metre along the ground
  // Height at the target's distance with the speed scaled by s:
  //   climb * d + (g * step / 2) * d / (s * across) + (g / 2) * d^2 / (s * across)^2
  // Equal to the target's height, times s^2: a s^2 + b s + c = 0.
  const float a = climb * distance - (to.y - from.y);
  const float b = 0.5f * g * step * distance / across;
  const float c = 0.5f * g * distance * distance / (across * across);
  if (a <= 0 || c >= 0) return 0;  // aimed no higher than the target, or no gravity
  const float s = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  // Only a ball coming down through the ring goes in: on its way up it meets the rim below.
  const float time = distance / (s * across);
  if (s * velocity.y + g * time >= 0) return 0;
  return s;
}

void HoopAssist::Assist(pt::Rigidbody& body) {
  const pt::Transform* aim = target.Get();
  if (!aim || window <= 0) return;
  const pt::Vec3 from = body.Position();
  const pt::Vec3 to = aim->Position();
  pt::Vec3 v = body.Velocity();
  // Turn the heading towards the ring; a throw further off to the side than maxTurn is left
  // as it was flicked.
  const float heading = std::atan2(v.x, v.z);
  const float wanted = std::atan2(to.x - from.x, to.z - from.z);
  const float turn = std::remainder(wanted - heading, 2.0f * std::numbers::pi_v<float>);
  if (std::abs(turn) > glm::radians(std::max(0.0f, maxTurn))) return;
  const float across = std::hypot(v.x, v.z);
  v = pt::Vec3(across * std::sin(heading + turn), v.y, across * std::cos(heading + turn));
  const float need =
      NeededScale(from, v, to, pt::Physics::Gravity(), GetEngine().GetTime().FixedDeltaTime());
  const float scale = need > 0 ? std::clamp(need, 1 - window, 1 + window) : 1.0f;
  body.SetVelocity(v * scale);
}
