/*
 * Runs a 24-hour clock and makes the environment, the sun, the stars and the moon follow it. Awake
 * restores the saved hour, and Start keeps the daytime look and the sun's own settings as the base
 * for ApplyLook. Each frame Update moves the hour and LateUpdate applies the look. The running
 * clock and SetHour both go through Advance, which fires the events for the hours passed.
 */
#include "packages/sky/SkySystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PrefsService.h"

namespace pt {

PT_REGISTER_COMPONENT(SkySystem);

namespace {

// Brings any finite hour into 0 up to but not including 24: 25 gives 1, and -1.5 stays -1.5 after
// fmod, then becomes 22.5.
float Wrap24(double h) {
  double w = std::fmod(h, 24.0);
  if (w < 0) w += 24.0;
  // fmod of a value just under 24 can round up to 24 in float.
  float f = static_cast<float>(w);
  return f >= 24.0f ? 0.0f : f;
}

MaterialRef NightMaterial(const Vec4& color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  // Unlit, so the stars and the moon keep their colour when the scene's light is dim.
  m->lit = false;
  return m;
}

// Many small diamonds on the upper part of a sphere, as one mesh: one renderer for the whole
// starry sky. A fixed seed keeps the sky the same every night.
MeshRef StarMesh(int count, float radius) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Stars";
  uint32_t seed = 0x5EED5u;
  auto next = [&seed] {
    // Unsigned overflow wraps, which this generator needs. Dropping the low 8 bits leaves 24,
    // which a float holds exactly, so the result is at least 0 and below 1.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < count; ++i) {
    float azimuth = next() * 6.2831853f;
    // From 9 degrees (just over the roofs and hills, where the player's camera looks) up to
    // near the top, thicker low down.
    float u = next();
    // The power of 1.5 crowds the stars downwards: u = 0.5 gives 0.62 radians, about 36 degrees,
    // so half of them lie below that. The top is 1.46, about 84 degrees.
    float elevation = 0.16f + u * std::sqrt(u) * 1.3f;
    Vec3 dir(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
             std::cos(elevation) * std::cos(azimuth));
    Vec3 centre = dir * radius;
    float size = 0.12f + 0.22f * next() * next();
    // Near the zenith the cross product with the Y axis shrinks towards zero and its direction
    // becomes unreliable, so the X axis takes over there.
    Vec3 side =
        glm::normalize(glm::cross(dir, std::abs(dir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    Vec3 up = glm::cross(side, dir);
    auto base = static_cast<uint32_t>(mesh->vertices.size());
    for (Vec3 p :
         {centre + side * size, centre + up * size, centre - side * size, centre - up * size})
      mesh->vertices.push_back(p);
    // In this corner order the right-hand normal of both triangles points to the sphere's centre,
    // from where the stars are seen.
    for (uint32_t t : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->triangles.push_back(base + t);
  }
  mesh->uv.assign(mesh->vertices.size(), Vec2(0.5f));
  mesh->MakeFlat();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

void SkySystem::Reflect(TypeBuilder<SkySystem>& t) {
  using S = SkySystem;
  t.Field("hour", &S::hour)
      .Field("dayLengthMinutes", &S::dayLengthMinutes)
      .Field("isNight", &S::isNight)
      .Field("player", &S::player)
      .Field("sun", &S::sun)
      .Field("starCount", &S::starCount)
      .Field("skyRadius", &S::skyRadius)
      .Field("onHourPassed", &S::onHourPassed)
      .Field("onNightBegan", &S::onNightBegan)
      .Field("onDayBegan", &S::onDayBegan)
      .Method("SetHour", &S::SetHour)
      .Method("SetPlayer", &S::SetPlayer)
      .Method("SaveHour", &S::SaveHourNow);
}

void SkySystem::Awake() {
  PrefsStore& store = GetEngine().GetService<PrefsService>().Store();
  if (store.HasKey(kSaveKey)) hour = store.GetFloat(kSaveKey, hour);
  if (!std::isfinite(hour)) hour = 9;
  hour = Wrap24(hour);
  // Set directly, without events: a game loaded at night does not fire onNightBegan.
  isNight = IsNightHour(GetHour());
}

void SkySystem::Start() {
  // Must be copied before the first ApplyLook, which passes it to SetTimeOfDay as the daytime
  // base.
  day_ = GetEngine().GetService<RenderSettings>().environment;
  haveDay_ = true;
  if (!sun)
    for (Light* l : GetGameObject().GetComponentsInChildren<Light>(true))
      if (l->type == Light::Type::Directional) {
        sun = l;
        break;
      }
  if (sun) {
    Vec3 e = sun->GetTransform().EulerAngles();
    sunHeading_ = e.y;
    sunRoll_ = e.z;
    // ApplyLook overwrites the light's intensity, so it multiplies this kept value; using the
    // light's current one would compound the factor frame after frame.
    sunIntensity_ = sun->intensity;
    haveSun_ = true;
  }
  BuildNightSky();
  ApplyLook();
}

void SkySystem::BuildNightSky() {
  Engine& engine = GetEngine();
  GameObject* stars = engine.CreateObject("Stars", &GetTransform());
  auto* starRenderer = stars->AddComponent<MeshRenderer>();
  starRenderer->SetMesh(StarMesh(std::max(starCount, 0), skyRadius));
  starRenderer->SetSharedMaterial(NightMaterial(Vec4(1.0f, 0.97f, 0.86f, 1)));
  starRenderer->castShadows = false;
  starRenderer->receiveShadows = false;
  stars_ = stars;

  GameObject* moon = engine.CreateObject("Moon", &GetTransform());
  auto* moonRenderer = moon->AddComponent<MeshRenderer>();
  moonRenderer->SetPrimitive(PrimitiveType::Sphere);
  moonRenderer->SetSharedMaterial(NightMaterial(Vec4(0.96f, 0.95f, 0.88f, 1)));
  moonRenderer->castShadows = false;
  moonRenderer->receiveShadows = false;
  // Size and distance both grow with skyRadius, so the moon looks equally large at any radius.
  moon->GetTransform().SetLocalScale(Vec3(skyRadius * 0.07f));
  moon_ = moon;
}

void SkySystem::Update() {
  if (dayLengthMinutes <= 0) return;
  // A day of 24 minutes gives 24 / 1440, or one game hour per real minute. Zero or less stops the
  // clock.
  double hoursPerSecond = 24.0 / (static_cast<double>(dayLengthMinutes) * 60.0);
  Advance(GetEngine().GetTime().DeltaTime() * hoursPerSecond);
}

void SkySystem::LateUpdate() {
  ApplyLook();
}

void SkySystem::SetHour(float value) {
  if (!std::isfinite(value)) return;
  // Time only moves forward: from 22 to 6 the difference is -16, which becomes 8 hours, and the
  // events of 23 through 6 fire. Setting the present hour fires none.
  double forward = static_cast<double>(Wrap24(value)) - hour;
  if (forward < 0) forward += 24.0;
  Advance(forward);
  // Stores the asked value itself, free of rounding from the addition in Advance.
  hour = Wrap24(value);
  ApplyLook();
}

int SkySystem::GetHour() const {
  int h = static_cast<int>(std::floor(hour));
  return h < 0 ? 0 : (h > 23 ? 23 : h);
}

void SkySystem::SetPlayer(GameObject* object) {
  player = object;
}

void SkySystem::SaveHour() const {
  if (PrefsService* prefs = GetEngine().FindService<PrefsService>())
    prefs->Store().SetFloat(kSaveKey, hour);
}

void SkySystem::Advance(double hours) {
  if (hours <= 0) return;
  const int from = GetHour();
  const double to = static_cast<double>(hour) + hours;
  // Counts whole hours entered: 22.5 plus 2 is 24.5, so 24 - 22 = 2 and the loop reports 23 and 0.
  // The cap of 24 keeps a longer jump from reporting an hour twice.
  const int crossed = std::min(static_cast<int>(std::floor(to)) - from, 24);
  // The hour and isNight are updated before the events, so listeners read the state after the
  // whole step, even while earlier hours are still being reported.
  hour = Wrap24(to);
  isNight = IsNightHour(GetHour());
  for (int k = 1; k <= crossed; ++k) {
    const int passed = (from + k) % 24;
    onHourPassed.Invoke(passed);
    if (passed == kNightStarts) onNightBegan.Invoke();
    if (passed == kDayStarts) onDayBegan.Invoke();
  }
}

void SkySystem::ApplyLook() {
  Engine& engine = GetEngine();
  if (haveDay_) engine.GetService<RenderSettings>().SetTimeOfDay(hour, day_);
  if (haveSun_ && sun) {
    Vec3 angles = RenderSettings::SunAnglesAt(hour);
    // Only the pitch comes from the clock; heading and roll stay as Start found them.
    sun->GetTransform().SetEulerAngles(Vec3(angles.x, sunHeading_, sunRoll_));
    sun->intensity = sunIntensity_ * RenderSettings::SunIntensityAt(hour);
  }
  const bool showNight = isNight;
  // The sky moves with the player, who therefore never gets nearer to the stars or the moon.
  Vec3 centre = player ? player->GetTransform().Position() : GetTransform().Position();
  if (GameObject* s = stars_.Get()) {
    if (s->ActiveSelf() != showNight) s->SetActive(showNight);
    if (showNight) s->GetTransform().SetPosition(centre);
  }
  if (GameObject* m = moon_.Get()) {
    if (m->ActiveSelf() != showNight) m->SetActive(showNight);
    if (showNight) {
      // Low over the side of the town the sunlight falls towards, above the roofs and hills:
      // in view down the main street.
      float heading = glm::radians(sunHeading_), elevation = glm::radians(9.5f);
      Vec3 dir(std::cos(elevation) * std::sin(heading), std::sin(elevation),
               std::cos(elevation) * std::cos(heading));
      // At 0.9 of the radius the moon is in front of the stars.
      m->GetTransform().SetPosition(centre + dir * (skyRadius * 0.9f));
    }
  }
}

void SkySystem::OnDestroy() {
  SaveHour();
}

// A mobile system may end an app in the background without any further call, so the hour is saved
// on pause and on loss of focus, not just in OnDestroy.
void SkySystem::OnApplicationPause(bool paused) {
  if (paused) SaveHour();
}

void SkySystem::OnApplicationFocus(bool focused) {
  if (!focused) SaveHour();
}

}  // namespace pt
