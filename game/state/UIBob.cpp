/*
 * Start captures the rest position and the clock, and Update works out the whole offset from them
 * instead of adding steps, so rounding errors do not build up.
 */
#include "game/state/UIBob.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

PT_REGISTER_COMPONENT(UIBob);

void UIBob::Reflect(pt::TypeBuilder<UIBob>& t) {
  t.Field("amplitude", &UIBob::amplitude)
      .Field("period", &UIBob::period)
      .Field("phase", &UIBob::phase);
}

void UIBob::Start() {
  if (pt::RectTransform* rect = GetComponent<pt::RectTransform>()) home_ = rect->anchoredPosition;
  startTime_ = GetEngine().GetTime().GameTime();
}

void UIBob::Update() {
  pt::RectTransform* rect = GetComponent<pt::RectTransform>();
  if (!rect || period <= 0) return;
  // With period 2 and phase 0.25, half a second gives 0.25 + 0.25 = 0.5 cycles: the element
  // crosses its home.
  double cycles = (GetEngine().GetTime().GameTime() - startTime_) / period + phase;
  float s = static_cast<float>(std::sin(2 * std::numbers::pi * cycles));
  rect->anchoredPosition = home_ + amplitude * s;
}
