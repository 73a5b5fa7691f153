// Per-frame dispatch: the engine's frame over 10,000 components against a plain loop of
// virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Update is a single addition, so the time measured is nearly all the cost of reaching it. Both
// benchmarks create one component per object; one times Engine::Frame, the other calls Update
// through base pointers and never runs a frame.
class Spinner : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<Spinner>&) {}
  void Update() override { value += 1.0f; }
  float value = 0;
};
PT_REGISTER_COMPONENT(Spinner);

constexpr int kComponents = 10000;

void Dispatch_Engine(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  for (int i = 0; i < kComponents; ++i) engine.CreateObject("S")->AddComponent<Spinner>();
  // Run untimed, to keep first-frame work out of the loop.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(Dispatch_Engine);

void Dispatch_Plain(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  std::vector<pt::Component*> items;
  for (int i = 0; i < kComponents; ++i)
    items.push_back(engine.CreateObject("S")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (pt::Component* c : items) c->Update();
    // Forces each pass to really store the values, so passes cannot be merged or dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(Dispatch_Plain);

}  // namespace
