#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// The scene's air and sky: fog, the sky's gradient, ambient light and the sun's tint. A sky
// system changes these with the time of day.
struct Environment {
  bool fog = true;
  Vec4 fogColor{0.80f, 0.90f, 0.95f, 1};
  float fogStartDistance = 35;
  float fogEndDistance = 190;
  Vec4 skyTopColor{0.42f, 0.70f, 0.93f, 1};
  Vec4 skyHorizonColor{0.84f, 0.93f, 0.96f, 1};
  Vec4 skyGroundColor{0.72f, 0.82f, 0.72f, 1};
  Vec4 ambientSkyColor{0.66f, 0.74f, 0.86f, 1};
  Vec4 ambientGroundColor{0.50f, 0.46f, 0.40f, 1};
  float ambientIntensity = 1;
  Vec4 sunTint{1, 1, 1, 1};      // multiplies the sun light's own colour
  float shadowStrength = 0.55f;  // 0 no shadows, 1 black
};

// The current scene's environment (engine.GetService<RenderSettings>().environment).
class RenderSettings : public Service {
 public:
  explicit RenderSettings(Engine&) {}
  Environment environment;
  // Tints sky, fog and ambient towards a colour by an amount 0..1 (dusk, night).
  void Tint(const Vec4& color, float amount, const Environment& base);
  // Sets the look of an hour of the day from the scene's daytime look (see AtHour).
  void SetTimeOfDay(float hour, const Environment& day) { environment = AtHour(day, hour); }

  // The scene's air and sky at `hour` (0 to 24, wrapping): deep blue night with dim, cool
  // light; a peach dawn around 6; `day` itself from 8 to 17; an orange dusk around 18:30. Fog
  // follows the horizon so distant props melt into the sky at every hour.
  static Environment AtHour(const Environment& day, float hour);
  // The sun light's Euler angles at `hour` (its height over the horizon as the pitch, a fixed
  // heading from the upper left of the town's usual view), and its intensity, 0 once it has
  // set (a sky system then dims it and lets the ambient night light carry the scene).
  static Vec3 SunAnglesAt(float hour);
  static float SunIntensityAt(float hour);
};

// Puts its values into the render settings when its scene starts, so a scene file sets its
// own fog and sky.
class SceneEnvironment : public Component, public Environment {
 public:
  static void Reflect(TypeBuilder<SceneEnvironment>& t);
  void Awake() override;
  void Apply();
};

}  // namespace pt
