/*
 * Moves UI objects by turning an age, counted on the unscaled clock, into scale, alpha or position
 * each frame. PopIn and TipSlide set their age to zero in OnEnable, so hiding and showing the
 * object plays them again. Pulse runs on without an end and resets in OnDisable instead.
 */
#include "game/ui/HudMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

PT_REGISTER_COMPONENT(PopIn);
PT_REGISTER_COMPONENT(TipSlide);
PT_REGISTER_COMPONENT(Pulse);

namespace {
float Dt(const pt::Component& c) {
  return c.GetEngine().GetTime().UnscaledDeltaTime();
}

// Ease out with a small overshoot past 1.
float EaseOutBack(float t) {
  // Taking c3 as c1 + 1 makes the curve start at exactly 0 (1 - 2.7 + 1.7) and end at 1. In
  // between it passes 1: t = 0.6 gives about 1.1.
  const float c1 = 1.7f, c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}
}  // namespace

void PopIn::Reflect(pt::TypeBuilder<PopIn>& t) {
  t.Field("seconds", &PopIn::seconds).Field("fromScale", &PopIn::fromScale);
}

void PopIn::OnEnable() {
  age_ = 0;
  GetTransform().SetLocalScale(pt::Vec3(fromScale));
}

void PopIn::Update() {
  // Once the pop is over the scale is left alone for others to set.
  if (age_ >= seconds) return;
  age_ += Dt(*this);
  const float t = std::clamp(age_ / std::max(seconds, 1e-3f), 0.0f, 1.0f);
  const float s = fromScale + (1 - fromScale) * EaseOutBack(t);
  GetTransform().SetLocalScale(pt::Vec3(t >= 1 ? 1.0f : s));
}

void TipSlide::Reflect(pt::TypeBuilder<TipSlide>& t) {
  t.Field("slide", &TipSlide::slide)
      .Field("inSeconds", &TipSlide::inSeconds)
      .Field("holdSeconds", &TipSlide::holdSeconds)
      .Field("outSeconds", &TipSlide::outSeconds);
}

void TipSlide::Awake() {
  // Read once, because Apply moves the rect and a later reading could take a shifted place for
  // home.
  if (auto* rt = GetGameObject().GetComponent<pt::RectTransform>()) {
    home_ = rt->anchoredPosition;
    haveHome_ = true;
  }
}

void TipSlide::OnEnable() {
  age_ = 0;
  Apply();
}

void TipSlide::Update() {
  age_ += Dt(*this);
  Apply();
}

// Computes the whole pose from age_ alone. With the default times, age 0.14 gives in = 0.5 and
// ease = 0.75, so alpha is 0.75 and the rect is 9 units from home; the fade out runs from 1.83 to
// 2.18 seconds.
void TipSlide::Apply() {
  const float in = std::clamp(age_ / std::max(inSeconds, 1e-3f), 0.0f, 1.0f);
  const float ease = 1 - (1 - in) * (1 - in);
  const float out =
      std::clamp((age_ - inSeconds - holdSeconds) / std::max(outSeconds, 1e-3f), 0.0f, 1.0f);
  if (auto* group = GetGameObject().GetComponent<pt::CanvasGroup>())
    group->alpha = ease * (1 - out);
  if (auto* rt = GetGameObject().GetComponent<pt::RectTransform>(); rt && haveHome_)
    rt->anchoredPosition = home_ + pt::Vec2(0, slide * (1 - ease));
}

void Pulse::Reflect(pt::TypeBuilder<Pulse>& t) {
  t.Field("amount", &Pulse::amount).Field("perSecond", &Pulse::perSecond);
}

void Pulse::Update() {
  age_ += Dt(*this);
  // The factor is two pi, so perSecond counts full breaths; amount 0.08 swings the scale between
  // 0.92 and 1.08.
  const float s = 1 + amount * std::sin(age_ * perSecond * 6.2831853f);
  GetTransform().SetLocalScale(pt::Vec3(s));
}

void Pulse::OnDisable() {
  age_ = 0;
  // Otherwise the object would keep whatever scale the breath had reached.
  GetTransform().SetLocalScale(pt::Vec3(1));
}
