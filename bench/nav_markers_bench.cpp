// The on-screen navigator's frame for 200 markers (positions read through the markers'
// transforms, placement, the badges' rects, distance labels and arrows), against the same
// projections and clamps over a flat array of points into a flat array of results.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "packages/nav_markers/MarkerPlacement.h"
#include "packages/nav_markers/NavigationMarker.h"
#include "packages/nav_markers/OnScreenNavigator.h"

namespace pt {
namespace {

constexpr int kMarkers = 200;

EngineConfig BenchConfig() {
  EngineConfig c;
  c.headless = true;
  return c;
}

// Points all round the camera, near and far, some behind it.
Vec3 MarkerPoint(int i) {
  float a = i * 2.39996f;
  float r = 8.0f + (i * 37 % 150);
  return Vec3(std::sin(a) * r, (i % 7) * 1.5f, std::cos(a) * r);
}

struct NavWorld {
  Engine engine{BenchConfig()};
  Camera* camera = nullptr;
  OnScreenNavigator* navigator = nullptr;
  NavWorld() {
    engine.App().SetScreenSize(1280, 720);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->GetTransform().SetPosition(Vec3(0, 2.3f, -5.2f));
    cam->GetTransform().SetEulerAngles(Vec3(17, 0, 0));
    camera = cam->AddComponent<Camera>();
    GameObject* dog = engine.CreateObject("Dog");
    navigator = dog->AddComponent<OnScreenNavigator>();
    navigator->SetPlayerCamera(cam);
    for (int i = 0; i < kMarkers; ++i) {
      GameObject* o = engine.CreateObject("Target");
      o->GetTransform().SetPosition(MarkerPoint(i));
      auto* m = o->AddComponent<NavigationMarker>();
      m->minDistance = 0;
    }
    engine.RunFrames(2);  // builds the badges once
  }
};

void NavMarkers_Engine(benchmark::State& state) {
  NavWorld world;
  for (auto _ : state) {
    world.navigator->Refresh();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMarkers);
}
BENCHMARK(NavMarkers_Engine);

void NavMarkers_Plain(benchmark::State& state) {
  NavWorld world;
  std::vector<Vec3> points;
  for (int i = 0; i < kMarkers; ++i) points.push_back(MarkerPoint(i) + Vec3(0, 2.2f, 0));
  std::vector<MarkerPlacement> out(kMarkers);
  std::vector<float> distance(kMarkers);
  const Vec4 area = world.navigator->BadgeArea(1.0f);
  for (auto _ : state) {
    const MarkerView view = OnScreenNavigator::ViewOf(*world.camera);
    for (int i = 0; i < kMarkers; ++i) {
      distance[i] = glm::length(points[i]);
      out[i] = PlaceMarker(view, points[i], area);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(distance.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMarkers);
}
BENCHMARK(NavMarkers_Plain);

}  // namespace
}  // namespace pt
