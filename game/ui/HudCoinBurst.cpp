/*
 * Throws a ring of coins outwards, then flies them to a target that bounces as each one lands.
 * Play queues the flights, Update moves them by age, and landed coins go to an idle list for the
 * next burst. Disabling the object ends all flights at once.
 */
#include "game/ui/HudCoinBurst.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Theme.h"

PT_REGISTER_COMPONENT(HudCoinBurst);

void HudCoinBurst::Reflect(pt::TypeBuilder<HudCoinBurst>& t) {
  t.Field("target", &HudCoinBurst::target)
      .Field("coins", &HudCoinBurst::coins)
      .Field("burstSeconds", &HudCoinBurst::burstSeconds)
      .Field("flySeconds", &HudCoinBurst::flySeconds)
      .Field("coinSize", &HudCoinBurst::coinSize)
      .Field("onLanded", &HudCoinBurst::onLanded)
      .Method("Play", &HudCoinBurst::Play);
}

// Reuses an idle coin if one still exists, dropping handles whose object is gone; otherwise builds
// a disc with a smaller, lighter one inside.
pt::RectTransform* HudCoinBurst::Coin() {
  while (!idle_.empty()) {
    pt::Handle<pt::RectTransform> h = idle_.back();
    idle_.pop_back();
    if (h) {
      h->GetGameObject().SetActive(true);
      return h.Get();
    }
  }
  pt::Engine& engine = GetEngine();
  pt::GameObject* coin = engine.CreateObject("Coin", &GetTransform());
  auto* rt = coin->AddComponent<pt::RectTransform>();
  rt->sizeDelta = pt::Vec2(coinSize);
  auto* face = coin->AddComponent<pt::Image>();
  face->color = pt::theme::Hex(0xE8A317);
  face->cornerRadius = coinSize * 0.5f;
  face->raycastTarget = false;
  pt::GameObject* shine = engine.CreateObject("Face", &coin->GetTransform());
  auto* srt = shine->AddComponent<pt::RectTransform>();
  srt->sizeDelta = pt::Vec2(coinSize * 0.72f);
  auto* inner = shine->AddComponent<pt::Image>();
  inner->color = pt::theme::kCoin;
  inner->cornerRadius = coinSize * 0.36f;
  inner->raycastTarget = false;
  return rt;
}

pt::Vec2 HudCoinBurst::TargetPoint() const {
  auto* own = GetGameObject().GetComponent<pt::RectTransform>();
  if (!target || !own) return pt::Vec2(0, 300);
  // Coins are children of this object, so the target's world position is converted to its local
  // space.
  return own->WorldToLocal(target->GetTransform().Position());
}

void HudCoinBurst::Play() {
  if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
  for (int i = 0; i < coins; ++i) {
    pt::RectTransform* coin = Coin();
    if (!coin) continue;
    seed_ = seed_ * 1664525u + 1013904223u;
    // Each coin gets its own slice of the circle plus a random part of that slice. With 10 coins,
    // coin 3 lands between 3/10 and 4/10 of a turn, so the ring stays even. The radius runs from
    // 90 to 160.
    float a = (i + (seed_ >> 24) / 256.0f) * 6.2831853f / static_cast<float>(coins);
    float r = 90 + 70 * ((seed_ >> 16) & 255) / 255.0f;
    Flight f;
    f.coin = coin;
    f.from = pt::Vec2(0, 40);
    f.spread = pt::Vec2(std::cos(a), std::sin(a)) * r;
    f.delay = 0.04f * static_cast<float>(i);
    coin->anchoredPosition = f.from;
    coin->GetTransform().SetLocalScale(pt::Vec3(0.4f));
    flights_.push_back(f);
  }
}

void HudCoinBurst::Update() {
  // Unscaled time keeps the coins moving while the game is paused.
  const float dt = GetEngine().GetTime().UnscaledDeltaTime();
  const pt::Vec2 goal = TargetPoint();
  for (size_t i = 0; i < flights_.size();) {
    Flight& f = flights_[i];
    f.age += dt;
    pt::RectTransform* coin = f.coin.Get();
    const float t = f.age - f.delay;
    if (!coin) {
      flights_.erase(flights_.begin() + static_cast<long>(i));
      continue;
    }
    if (t < burstSeconds) {
      // A coin still in its delay has a negative t; clamping holds it at the start point.
      float p = std::max(t, 0.0f) / burstSeconds;
      float ease = 1 - (1 - p) * (1 - p);
      coin->anchoredPosition = f.from + f.spread * ease;
      coin->GetTransform().SetLocalScale(pt::Vec3(0.4f + 0.6f * ease));
    } else if (t < burstSeconds + flySeconds) {
      float p = (t - burstSeconds) / flySeconds;
      float ease = p * p;
      pt::Vec2 start = f.from + f.spread;
      pt::Vec2 pos = glm::mix(start, goal, ease);
      pos.x += std::sin(p * 3.14159f) * f.spread.y * 0.25f;  // a little arc
      coin->anchoredPosition = pos;
      coin->GetTransform().SetLocalScale(pt::Vec3(1.0f - 0.35f * ease));
    } else {
      // The flight is removed before the listeners run and `f` is not used afterwards, so a
      // listener may call Play and grow the list.
      coin->GetGameObject().SetActive(false);
      idle_.push_back(f.coin);
      flights_.erase(flights_.begin() + static_cast<long>(i));
      bounce_ = 1;
      onLanded.Invoke();
      continue;
    }
    ++i;
  }
  if (target && bounce_ > 0) {
    // Falls from 1 to 0 in 0.2 seconds, taking the target's scale from 1.3 back to exactly 1.
    bounce_ = std::max(0.0f, bounce_ - dt * 5);
    target->GetTransform().SetLocalScale(pt::Vec3(1 + 0.3f * bounce_));
  }
}

void HudCoinBurst::OnDisable() {
  // Update stops while disabled, so coins in flight are put away here and the target's scale is
  // restored.
  for (Flight& f : flights_)
    if (f.coin) {
      f.coin->GetGameObject().SetActive(false);
      idle_.push_back(f.coin);
    }
  flights_.clear();
  bounce_ = 0;
  if (target) target->GetTransform().SetLocalScale(pt::Vec3(1));
}
