/*
 * Animates the child objects as one short burst, placing them each frame from the burst's age
 * instead of adding up small steps. Start records each child's position, scale and outward
 * direction and schedules the removal of the whole object. Update works from those records, so
 * children added later stay still.
 */
#include "game/world/CoinBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(CoinBurst);

void CoinBurst::Reflect(pt::TypeBuilder<CoinBurst>& t) {
  t.Field("life", &CoinBurst::life)
      .Field("rise", &CoinBurst::rise)
      .Field("spread", &CoinBurst::spread)
      .Field("spinSpeed", &CoinBurst::spinSpeed);
}

void CoinBurst::Start() {
  startTime_ = GetEngine().GetTime().GameTime();
  const auto& children = GetTransform().Children();
  // At least 1, so the divisor is never zero. Four children get the angles 0, 90, 180 and 270
  // degrees.
  const float n = static_cast<float>(std::max<size_t>(children.size(), 1));
  for (size_t i = 0; i < children.size(); ++i) {
    pt::Transform* t = children[i];
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / n;
    coins_.push_back({pt::Handle<pt::Transform>(t), t->LocalPosition(),
                      pt::Vec3(std::cos(angle), 0, std::sin(angle)), t->LocalScale()});
  }
  GetEngine().Destroy(&GetGameObject(), life);
}

void CoinBurst::Update() {
  const float age = static_cast<float>(GetEngine().GetTime().GameTime() - startTime_);
  // The floor of 0.01 keeps a `life` of zero from dividing by zero.
  const float t = std::clamp(age / std::max(life, 0.01f), 0.0f, 1.0f);
  const float ease = 1 - (1 - t) * (1 - t);  // fast out, slowing down
  // The hop is over at t = 1 / 1.4, about 0.71; the min then holds the sine at its zero.
  const float hop = std::sin(std::numbers::pi_v<float> * std::min(t * 1.4f, 1.0f));
  const float shrink = std::clamp((1 - t) / 0.25f, 0.0f, 1.0f);  // the last quarter
  for (size_t i = 0; i < coins_.size(); ++i) {
    Coin& c = coins_[i];
    if (!c.transform) continue;
    // Later coins hop lower: the coin at index 2 has phase 0.24 and reaches 76% of the 0.4 height.
    const float phase = static_cast<float>(i) * 0.12f;
    c.transform->SetLocalPosition(c.home + c.out * (spread * ease) +
                                  pt::Vec3(0, rise * ease + 0.4f * hop * (1 - phase), 0));
    c.transform->SetLocalRotation(
        pt::math::Euler(90, spinSpeed * age + static_cast<float>(i) * 30, 0));
    c.transform->SetLocalScale(c.scale * shrink);
  }
}
