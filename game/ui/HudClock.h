#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "packages/sky/SkySystem.h"

// The HUD's clock: the sky's time ("9:40", in ten-minute steps) beside a sun by day and a
// moon at night. Hidden in a scene without a sky.
class HudClock : public pt::Component {
 public:
  pt::Handle<pt::Text> time;
  pt::Handle<pt::Text> icon;
  pt::Handle<pt::SkySystem> sky;  // the scene's sky when unset

  static void Reflect(pt::TypeBuilder<HudClock>& t);
  void Start() override;
  void Update() override;

 private:
  int shown_ = -1;  // minutes of the day on display
};
