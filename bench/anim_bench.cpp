// Animator step cost: a herd of 200 four-legged animals walking (and crossfading between walk
// and run) through the engine's animation phase, against a plain loop that writes the same
// sine poses straight into the same bones, and against the engine frame without animators.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

constexpr int kAnimals = 200;
constexpr const char* kBones[] = {"Body", "Head", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"};
constexpr int kBoneCount = 7;
// Per bone: rotation amplitude about x and the phase of its swing (cycles), as in a walk.
constexpr float kAmplitude[kBoneCount] = {2, 3, 15, 25, 25, 25, 25};
constexpr float kPhase[kBoneCount] = {0, 0.25f, 0, 0, 0.5f, 0.75f, 0.25f};
constexpr float kWalkLength = 0.8f;

const char* kController = R"({
  "parameters": [{"name": "Run", "type": "bool"}],
  "clips": {
    "Walk": {"length": 0.8, "bones": {
      "Body": {"rotation": {"x": [2, 1, 0, 0]}, "position": {"y": [0.02, 2, 0, 0]}},
      "Head": {"rotation": {"x": [3, 1, 0.25, 0]}}, "Tail": {"rotation": {"x": [15, 1, 0, 0]}},
      "LegFL": {"rotation": {"x": [25, 1, 0, 0]}}, "LegFR": {"rotation": {"x": [25, 1, 0.5, 0]}},
      "LegBL": {"rotation": {"x": [25, 1, 0.75, 0]}}, "LegBR": {"rotation": {"x": [25, 1, 0.25, 0]}}}},
    "Run": {"length": 0.45, "bones": {
      "Body": {"rotation": {"x": [6, 1, 0, 0]}, "position": {"y": [0.05, 2, 0, 0]}},
      "Head": {"rotation": {"x": [5, 1, 0.25, 0]}}, "Tail": {"rotation": {"x": [8, 1, 0, 0]}},
      "LegFL": {"rotation": {"x": [45, 1, 0, 0]}}, "LegFR": {"rotation": {"x": [45, 1, 0.1, 0]}},
      "LegBL": {"rotation": {"x": [45, 1, 0.5, 0]}}, "LegBR": {"rotation": {"x": [45, 1, 0.6, 0]}}}}
  },
  "layers": [{"default": "Walk", "states": [
    {"name": "Walk", "tag": "Move", "clip": "Walk",
     "transitions": [{"to": "Run", "conditions": [["Run"]], "duration": 0.2}]},
    {"name": "Run", "tag": "Move", "clip": "Run",
     "transitions": [{"to": "Walk", "conditions": [["Run", false]], "duration": 0.2}]}]}]
})";

struct Herd {
  pt::Engine engine{[] {
    pt::EngineConfig c;
    c.headless = true;
    return c;
  }()};
  std::vector<pt::Animator*> animators;
  std::vector<std::array<pt::Transform*, kBoneCount>> bones;

  explicit Herd(bool withAnimators) {
    pt::Log::SetEcho(false);
    std::vector<std::string> errors;
    auto controller = pt::AnimatorController::Parse(nlohmann::json::parse(kController),
                                                    "bench/Herd.json", nullptr, errors);
    for (int i = 0; i < kAnimals; ++i) {
      pt::GameObject* animal = engine.CreateObject("Animal");
      animal->GetTransform().SetPosition(pt::Vec3(i % 20, 0, i / 20));
      std::array<pt::Transform*, kBoneCount> rig{};
      pt::Transform* body = nullptr;
      for (int b = 0; b < kBoneCount; ++b) {
        pt::Transform* parent = b == 0 ? &animal->GetTransform() : body;
        rig[b] = &engine.CreateObject(kBones[b], parent)->GetTransform();
        if (b == 0) body = rig[b];
      }
      bones.push_back(rig);
      if (withAnimators) {
        auto* a = animal->AddComponent<pt::Animator>();
        a->SetController(controller);
        animators.push_back(a);
      }
    }
    engine.Frame();
  }
};

void Animators_Walking(benchmark::State& state) {
  Herd herd(true);
  for (auto _ : state) herd.engine.Frame();
  state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(Animators_Walking);

void Animators_Crossfading(benchmark::State& state) {
  Herd herd(true);
  bool run = false;
  for (auto _ : state) {
    // Flipped every frame: each animator is always in, or just starting, a crossfade.
    run = !run;
    for (pt::Animator* a : herd.animators) a->SetBool("Run", run);
    herd.engine.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(Animators_Crossfading);

// The plain alternative: the walk's sines written straight into the bones, no state machine.
void Plain_Walking(benchmark::State& state) {
  Herd herd(false);
  double time = 0;
  for (auto _ : state) {
    time += 1.0 / 30;
    const float u = static_cast<float>(std::fmod(time, kWalkLength) / kWalkLength);
    for (auto& rig : herd.bones) {
      for (int b = 0; b < kBoneCount; ++b) {
        const float angle = kAmplitude[b] * std::sin(6.2831853f * (u + kPhase[b]));
        rig[b]->SetLocalRotation(pt::math::Euler(angle, 0, 0));
      }
      rig[0]->SetLocalPosition(pt::Vec3(0, 0.02f * std::sin(6.2831853f * 2 * u), 0));
    }
    herd.engine.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(Plain_Walking);

// The engine frame alone over the same objects, without animators or poses.
void Frame_WithoutAnimators(benchmark::State& state) {
  Herd herd(false);
  for (auto _ : state) herd.engine.Frame();
  state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(Frame_WithoutAnimators);

}  // namespace
