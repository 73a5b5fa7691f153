// Renderer visibility: the engine's per-frame pass (frustum test of every renderer against every
// camera, hook bookkeeping) against a plain loop testing the same boxes against the same planes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kRenderers = 2000;

pt::EngineConfig Config() {
  pt::EngineConfig c;
  c.headless = true;
  return c;
}

// A town-like spread: a 240 m square of props, the camera in the middle looking along +z.
void BuildTown(pt::Engine& engine) {
  auto* cam = engine.CreateObject("Camera")->AddComponent<pt::Camera>();
  cam->farClipPlane = 200;
  for (int i = 0; i < kRenderers; ++i) {
    pt::GameObject* o = engine.CreateObject("Prop");
    float x = static_cast<float>((i * 37) % 240) - 120,
          z = static_cast<float>((i * 91) % 240) - 120;
    o->GetTransform().SetPosition(pt::Vec3(x, 0.5f, z));
    o->AddComponent<pt::MeshRenderer>();
  }
}

void Render_Visibility(benchmark::State& state) {
  pt::Engine engine(Config());
  BuildTown(engine);
  auto& system = engine.GetService<pt::RenderSystem>();
  for (auto _ : state) {
    system.UpdateVisibility();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(Render_Visibility);

void Render_VisibilityPlainLoop(benchmark::State& state) {
  pt::Engine engine(Config());
  BuildTown(engine);
  auto& system = engine.GetService<pt::RenderSystem>();
  pt::Camera* cam = system.ActiveCameras().front();
  std::vector<pt::Bounds3> boxes;
  for (pt::Renderer* r : system.Renderers()) boxes.push_back(r->WorldBounds());
  std::vector<char> visible(boxes.size());
  for (auto _ : state) {
    pt::Frustum f = cam->ViewFrustum();
    for (size_t i = 0; i < boxes.size(); ++i) visible[i] = f.Intersects(boxes[i]);
    benchmark::DoNotOptimize(visible.data());
  }
  state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(Render_VisibilityPlainLoop);

}  // namespace
