#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "packages/sky/SkySystem.h"

// A street lamp: its light beams (every `LightBeam` among its children) start on or off by the
// sky's hour (off from 7 to 19 inclusive) and then follow the sky's night and day events, which
// the scene binds to `OnNightActions` and `OnDayActions`.
class SceneLampPost : public pt::Component {
 public:
  bool isBright = false;                             // the beams are on
  pt::Handle<pt::SkySystem> caelorSky;               // the scene's sky (found when not set)
  std::vector<pt::Handle<pt::LightBeam>> lampPosts;  // filled at start

  static void Reflect(pt::TypeBuilder<SceneLampPost>& t);
  static bool IsDayHour(int hour) { return hour >= 7 && hour <= 19; }

  void Start() override;
  void OnNightActions();
  void OnDayActions();
  void onHourPassed() {}

 private:
  void SetBeams(bool on);
};
