// 1,000 screen-space bars following moving objects, scaled by camera distance and faded by the
// dog's distance, one headless frame: VitalBarFollow components against the same arithmetic on
// plain arrays (projection, scale, fade, anchored position).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/VitalBarFollow.h"

namespace {

// Both benchmarks start their objects on the grid from Spot, with the index as phase, and move
// them by the same step, so the distances behind scale and fade change alike. Bars_Engine builds a
// camera, dog, canvas and bar objects and times whole engine frames, in which Wander moves what
// the bars follow. Bars_Plain needs its engine just for the camera's matrix and position, then
// works on arrays without stepping a frame.
constexpr int kBars = 1000;

// Moves every followed object a little each frame, as walking animals do.
class Wander : public pt::Component {
 public:
  float phase = 0;
  static void Reflect(pt::TypeBuilder<Wander>& t) { t.Field("phase", &Wander::phase); }
  // The step has a fixed length and ignores frame time, so the path depends on the number of calls
  // alone: 0.05 radians a call closes a circle of about 1 unit radius in some 126 calls.
  void Update() override {
    phase += 0.05f;
    GetTransform().Translate(pt::Vec3(std::sin(phase) * 0.05f, 0, std::cos(phase) * 0.05f),
                             pt::Space::World);
  }
};
PT_REGISTER_COMPONENT(Wander);

// Rows of 40, 2 units apart, with integer division picking the row: index 45 gives x = 5 * 2 - 40
// = -30 and z = 1 * 2 + 5 = 7.
pt::Vec3 Spot(int i) {
  return pt::Vec3(float(i % 40) * 2 - 40, 0.5f, float(i / 40) * 2 + 5);
}

void Bars_Engine(benchmark::State& state) {
  pt::Log::SetEcho(false);
  pt::EngineConfig c;
  c.headless = true;
  pt::Engine engine(c);
  pt::GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition(pt::Vec3(0, 6, -6));
  cam->GetTransform().SetEulerAngles(pt::Vec3(20, 0, 0));
  cam->AddComponent<pt::Camera>();
  pt::GameObject* dog = engine.CreateObject("Dog");
  pt::GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<pt::RectTransform>();
  canvas->AddComponent<pt::Canvas>();
  auto* scaler = canvas->AddComponent<pt::CanvasScaler>();
  scaler->uiScaleMode = pt::ui::ScaleMode::ScaleWithScreenSize;
  // Matches the canvas size that Bars_Plain uses.
  scaler->referenceResolution = pt::Vec2(1280, 720);
  for (int i = 0; i < kBars; ++i) {
    pt::GameObject* animal = engine.CreateObject("Animal");
    animal->GetTransform().SetPosition(Spot(i));
    animal->AddComponent<Wander>()->phase = float(i);
    pt::GameObject* o = engine.CreateObject("Bar", &canvas->GetTransform());
    o->AddComponent<pt::RectTransform>()->sizeDelta = pt::Vec2(80, 10);
    auto* bar = o->AddComponent<VitalBarFollow>();
    bar->Blood = o->AddComponent<pt::Image>();
    pt::GameObject* fill = engine.CreateObject("Fill", &o->GetTransform());
    fill->AddComponent<pt::RectTransform>();
    bar->BloodImage = fill->AddComponent<pt::Image>();
    bar->followObject = animal;
    bar->enableBasedScaling = true;
    bar->PlayerTrans = &dog->GetTransform();
  }
  // Untimed frames first, so work done once at the start stays out of the measurement.
  engine.RunFrames(5);
  for (auto _ : state) engine.Frame();
  pt::Log::SetEcho(true);
}

void Bars_Plain(benchmark::State& state) {
  pt::EngineConfig c;
  c.headless = true;
  pt::Engine engine(c);
  pt::GameObject* camObject = engine.CreateObject("Main Camera");
  camObject->GetTransform().SetPosition(pt::Vec3(0, 6, -6));
  camObject->GetTransform().SetEulerAngles(pt::Vec3(20, 0, 0));
  // Read once before the loop, as this camera never moves.
  const pt::Mat4 viewProj = camObject->AddComponent<pt::Camera>()->ViewProjection();
  const pt::Vec3 camPos = camObject->GetTransform().Position();
  std::vector<pt::Vec3> pos(kBars);
  std::vector<float> phase(kBars), alpha(kBars);
  std::vector<pt::Vec2> scale(kBars), anchored(kBars);
  std::vector<pt::Vec4> fillColor(kBars), backColor(kBars);
  for (int i = 0; i < kBars; ++i) {
    pos[i] = Spot(i);
    phase[i] = float(i);
  }
  const pt::Vec3 dog(0);
  const float w = 1280, h = 720;
  const pt::Vec2 size(1280, 720), a(0.5f, 0.5f);
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) {
      phase[i] += 0.05f;
      pos[i] += pt::Vec3(std::sin(phase[i]) * 0.05f, 0, std::cos(phase[i]) * 0.05f);
      const float d = glm::distance(dog, pos[i]);
      // Fades linearly: 20 units give 0.75, and from 80 on it is 0. Such a bar still gets its
      // colours but skips the projection.
      alpha[i] = d > 80 ? 0 : (80 - d) / 80;
      fillColor[i] = backColor[i] = pt::Vec4(1, 1, 1, alpha[i]);
      if (d >= 80) continue;
      const pt::Vec4 clip = viewProj * pt::Vec4(pos[i], 1);
      const pt::Vec2 s((clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h);
      // A point level with or behind the camera keeps its previous scale and position; s is
      // dropped.
      if (clip.w <= 0) continue;
      const float cd = glm::distance(pos[i], camPos);
      // Full size up to 10 units, 0.4 from 30 on, linear between: at 20 it is 0.4 + 10 / 20 * 0.6
      // = 0.7.
      const float f = cd <= 10 ? 1 : cd >= 30 ? 0.4f : 0.4f + (30 - cd) / 20 * 0.6f;
      scale[i] = pt::Vec2(f);
      // Pixels become canvas units measured from the anchor at the centre: s.x = 960 gives 960 -
      // 640 = 320.
      anchored[i] = pt::Vec2(s.x / w * size.x - size.x * a.x, s.y / h * size.y - size.y * a.y);
    }
    // Makes the array count as used, so its writes cannot be optimized away.
    benchmark::DoNotOptimize(anchored.data());
    benchmark::DoNotOptimize(fillColor.data());
  }
}

}  // namespace

BENCHMARK(Bars_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Bars_Plain)->Unit(benchmark::kMicrosecond);
