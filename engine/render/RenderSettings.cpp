/*
 * Works out how sky, fog, ambient light and sun look at an hour of the day. AtHour finds the two
 * neighbouring keys around the wrapped hour, turns each into a full Environment with FromKey, and
 * blends them with Mix; the sun functions wrap the hour the same way but use a sine curve instead
 * of keys. These return values and touch no shared state. Tint and SceneEnvironment::Apply are
 * what write here to the service's `environment`, so the later call wins for the values it sets.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pt {
namespace {

// Splits 0xRRGGBB into channels of 0 to 1 with full alpha: 0xF6BE92 gives 246, 190 and 146 over
// 255, about (0.96, 0.75, 0.57, 1).
Vec4 Rgb(uint32_t rgb) {
  return Vec4(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1);
}

// The sky at one moment of the day; `isDay` keys take the scene's own daytime look.
struct SkyKey {
  float hour;
  bool isDay;
  Vec4 top, horizon, fog, ambientSky, ambientGround, sunTint;
  float ambientIntensity, shadowStrength;
};

// Starts from a copy of `day`, so what a key does not hold (the fog switch and the fog distances)
// stays as the scene set it. The ground is 65% the key's horizon and 35% the scene's own ground
// colour.
Environment FromKey(const SkyKey& k, const Environment& day) {
  if (k.isDay) return day;
  Environment e = day;
  e.skyTopColor = k.top;
  e.skyHorizonColor = k.horizon;
  e.skyGroundColor = glm::mix(k.horizon, day.skyGroundColor, 0.35f);
  e.fogColor = k.fog;
  e.ambientSkyColor = k.ambientSky;
  e.ambientGroundColor = k.ambientGround;
  e.sunTint = k.sunTint;
  e.ambientIntensity = k.ambientIntensity;
  e.shadowStrength = k.shadowStrength;
  return e;
}

// At or beyond either end the input comes back unblended. The `fog` switch cannot be blended and
// comes from `a`; in AtHour both sides carry the day's switch, so it makes no difference there.
Environment Mix(const Environment& a, const Environment& b, float t) {
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  Environment e = a;
  e.fogColor = glm::mix(a.fogColor, b.fogColor, t);
  e.skyTopColor = glm::mix(a.skyTopColor, b.skyTopColor, t);
  e.skyHorizonColor = glm::mix(a.skyHorizonColor, b.skyHorizonColor, t);
  e.skyGroundColor = glm::mix(a.skyGroundColor, b.skyGroundColor, t);
  e.ambientSkyColor = glm::mix(a.ambientSkyColor, b.ambientSkyColor, t);
  e.ambientGroundColor = glm::mix(a.ambientGroundColor, b.ambientGroundColor, t);
  e.sunTint = glm::mix(a.sunTint, b.sunTint, t);
  e.ambientIntensity = glm::mix(a.ambientIntensity, b.ambientIntensity, t);
  e.shadowStrength = glm::mix(a.shadowStrength, b.shadowStrength, t);
  e.fogStartDistance = glm::mix(a.fogStartDistance, b.fogStartDistance, t);
  e.fogEndDistance = glm::mix(a.fogEndDistance, b.fogEndDistance, t);
  return e;
}

// fmod keeps the sign of its input, so negative hours need the extra day: 25 becomes 1, and -1
// becomes 23.
float WrapHour(float hour) {
  float h = std::fmod(hour, 24.0f);
  return h < 0 ? h + 24.0f : h;
}

}  // namespace

Environment RenderSettings::AtHour(const Environment& day, float hour) {
  const SkyKey night{0,
                     false,
                     Rgb(0x1E2A55),
                     Rgb(0x3B4A7A),
                     Rgb(0x34416C),
                     Rgb(0x4A5688),
                     Rgb(0x2E2C3A),
                     Vec4(0.55f, 0.65f, 0.95f, 1),
                     0.75f,
                     0.3f};
  const SkyKey dawn{6.0f,          false,         Rgb(0x86A9D8), Rgb(0xF6BE92),
                    Rgb(0xEBC7AE), Rgb(0xB9AFC4), Rgb(0x6E5A52), Vec4(1.0f, 0.78f, 0.6f, 1),
                    0.9f,          0.45f};
  const SkyKey dusk{18.5f,         false,         Rgb(0x6676B4), Rgb(0xF59E6E),
                    Rgb(0xDDA992), Rgb(0xA99AB8), Rgb(0x5E4A48), Vec4(1.0f, 0.66f, 0.45f, 1),
                    0.85f,         0.45f};
  // Copies a key to another hour. With `isDay` set the copied colours no longer matter, because
  // FromKey then returns the scene's daytime look.
  auto at = [](float keyHour, SkyKey key, bool isDay = false) {
    key.hour = keyHour;
    key.isDay = isDay;
    return key;
  };
  // Must stay in ascending order and cover 0 to 24. Two equal neighbours hold a look, as night
  // does from 0 to 4:30 and day from 8 to 17; differing ones make a transition.
  const SkyKey keys[] = {night,
                         at(4.5f, night),
                         dawn,
                         at(8.0f, night, true),
                         at(17.0f, night, true),
                         dusk,
                         at(20.5f, night),
                         at(24.0f, night)};
  float h = WrapHour(hour);
  for (size_t i = 0; i + 1 < std::size(keys); ++i) {
    const SkyKey& a = keys[i];
    const SkyKey& b = keys[i + 1];
    if (h < a.hour || h > b.hour) continue;
    if (a.isDay && b.isDay) return day;
    float t = b.hour > a.hour ? (h - a.hour) / (b.hour - a.hour) : 0.0f;
    // Smoothstep, so a transition starts and ends gently. At 5:00, between 4:30 and 6:00, t is
    // 0.33 and becomes about 0.26.
    t = t * t * (3.0f - 2.0f * t);
    return Mix(FromKey(a, day), FromKey(b, day), t);
  }
  return FromKey(night, day);
}

Vec3 RenderSettings::SunAnglesAt(float hour) {
  // Up at 6, highest (60 degrees) at noon, down at 18; below the horizon it keeps low so the
  // moonlight still comes from above.
  float h = WrapHour(hour);
  // At 9:00 this is sin(45 degrees) * 60, about 42. At 7:00 it would be about 15.5, so the floor
  // of 25 below applies, as it does all night when the sine is negative.
  float height = std::sin((h - 6.0f) / 12.0f * 3.14159265f) * 60.0f;
  return Vec3(std::max(height, 25.0f), 35.0f, 0.0f);
}

// Ranges from 0.25 to 1. The height is tripled before clamping, so full strength comes once the
// sine reaches a third, about 7:18: at 6:00 the result is 0.25, at 7:00 about 0.83.
float RenderSettings::SunIntensityAt(float hour) {
  float h = WrapHour(hour);
  float height = std::sin((h - 6.0f) / 12.0f * 3.14159265f);
  // Soft edges around sunrise and sunset; the moon's share keeps nights from going dark.
  return 0.25f + 0.75f * std::clamp(height * 3.0f, 0.0f, 1.0f);
}

// Reads from `base` and not from the current environment, so calling it every frame does not pile
// up tints. A channel of 0.8 with a colour of 0.5 and an amount of 0.5 becomes 0.6. Intensity,
// shadow strength and the fog switch and distances are left as they are.
void RenderSettings::Tint(const Vec4& color, float amount, const Environment& base) {
  auto mix = [&](const Vec4& c) { return glm::mix(c, c * color, amount); };
  environment.fogColor = mix(base.fogColor);
  environment.skyTopColor = mix(base.skyTopColor);
  environment.skyHorizonColor = mix(base.skyHorizonColor);
  environment.skyGroundColor = mix(base.skyGroundColor);
  environment.ambientSkyColor = mix(base.ambientSkyColor);
  environment.ambientGroundColor = mix(base.ambientGroundColor);
  environment.sunTint = mix(base.sunTint);
}

void SceneEnvironment::Reflect(TypeBuilder<SceneEnvironment>& t) {
  using E = SceneEnvironment;
  t.Field("fog", &E::fog)
      .Field("fogColor", &E::fogColor)
      .Field("fogStartDistance", &E::fogStartDistance)
      .Field("fogEndDistance", &E::fogEndDistance)
      .Field("skyTopColor", &E::skyTopColor)
      .Field("skyHorizonColor", &E::skyHorizonColor)
      .Field("skyGroundColor", &E::skyGroundColor)
      .Field("ambientSkyColor", &E::ambientSkyColor)
      .Field("ambientGroundColor", &E::ambientGroundColor)
      .Field("ambientIntensity", &E::ambientIntensity)
      .Field("sunTint", &E::sunTint)
      .Field("shadowStrength", &E::shadowStrength);
}

void SceneEnvironment::Awake() {
  Apply();
}

// Copies just the Environment part of this component over the whole current environment, replacing
// any earlier tint or time of day. Values changed on the component later need another call to take
// effect.
void SceneEnvironment::Apply() {
  GetEngine().GetService<RenderSettings>().environment = static_cast<const Environment&>(*this);
}

PT_REGISTER_COMPONENT(SceneEnvironment);

}  // namespace pt
