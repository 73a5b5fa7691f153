/*
 * Polls the sky each frame but rewrites the label and icon only when the displayed ten-minute step
 * changes, so a change of isNight shows at the next step.
 */
#include "game/ui/HudClock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Theme.h"

PT_REGISTER_COMPONENT(HudClock);

void HudClock::Reflect(pt::TypeBuilder<HudClock>& t) {
  t.Field("time", &HudClock::time).Field("icon", &HudClock::icon).Field("sky", &HudClock::sky);
}

void HudClock::Start() {
  if (!sky) sky = GetEngine().FindObjectOfType<pt::SkySystem>();
  if (!sky) GetGameObject().SetActive(false);
  Update();
}

void HudClock::Update() {
  pt::SkySystem* s = sky.Get();
  if (!s) return;
  // Rounds down to ten minutes: hour 9.7 gives floor(58.2) * 10 = 580, shown as 9:40.
  const int minutes = static_cast<int>(std::floor(s->hour * 6)) * 10;
  if (minutes == shown_) return;
  shown_ = minutes;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", (minutes / 60) % 24, minutes % 60);
  if (time) time->SetText(text);
  if (icon) {
    icon->SetText(s->isNight ? "\u263E" : "\u2600");
    icon->color = s->isNight ? pt::theme::Hex(0xC9D3F2) : pt::theme::kCoin;
  }
}
