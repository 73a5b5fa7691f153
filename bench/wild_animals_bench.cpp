// Two hundred wild animals in the woods around a dog running in circles, one headless town frame:
// 100 follow the dog (only-follow pursuers), 100 flee from it. Against the same agents given the
// same kind of destinations by a plain loop (no ground probes, no state machine) and one
// navigation step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationService.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/DisableWildActionScript.h"
#include "game/world/SceneWildAnimalAction.h"

namespace {

constexpr int kAnimals = 200;
const pt::Vec3 kWoods(-68, 0, -69);  // the woods' middle
constexpr float kCircle = 12;        // the dog's circle, metres

pt::EngineConfig Headless() {
  pt::EngineConfig c;
  c.headless = true;
  return c;
}

struct Woods {
  pt::Engine engine{Headless()};
  pt::GameObject* dog = nullptr;
  std::vector<pt::GameObject*> animals;
  float angle = 0;

  // `thinking`: the animals keep their state machine; otherwise only their agents remain.
  // Without `bars` the animals' health bars are taken away.
  explicit Woods(bool thinking, int count = kAnimals, bool bars = true) {
    PlayerPrefsKey::ResetRunTimeFields();
    engine.Scenes().LoadSceneNow("Town");
    engine.RunFrames(pt::NavMeshSurface::kBackgroundFrames + 2);
    dog = engine.FindWithTag("Player");
    Circle();
    pt::Random random(7);
    auto& nav = engine.GetService<pt::NavigationService>();
    while (static_cast<int>(animals.size()) < count) {
      pt::Vec3 at = kWoods + pt::Vec3(random.Range(-25.0f, 25.0f), 0, random.Range(-25.0f, 25.0f));
      pt::Vec3 ground;
      if (!nav.SamplePosition(at, 2, ground)) continue;
      pt::GameObject* o = engine.Instantiate("Animals/Fox", ground, pt::Quat(1, 0, 0, 0));
      // All in view: nothing switches their thinking off.
      for (auto* d : o->GetComponentsInChildren<DisableWildActionScript>()) engine.Destroy(d);
      if (!bars)
        if (pt::Transform* bar = o->GetTransform().Find("Bar"))
          engine.Destroy(&bar->GetGameObject());
      if (!thinking)
        for (auto& c : o->Components())
          if (!dynamic_cast<pt::NavMeshAgent*>(c.get()) && !dynamic_cast<pt::Transform*>(c.get()))
            engine.Destroy(c.get());
      animals.push_back(o);
    }
    engine.Frame();
    if (thinking)
      for (size_t i = 0; i < animals.size(); ++i) {
        auto* a = animals[i]->GetComponent<SceneWildAnimalAction>();
        a->OnlyFollow = i % 2 == 0;
        a->pursueSpeed = 4;
        a->SetState(&dog->GetTransform(), i % 2 == 0 ? SceneWildAnimalAction::State::Pursue
                                                     : SceneWildAnimalAction::State::Evade);
      }
    for (auto* o : animals) o->GetComponent<pt::NavMeshAgent>()->speed = 4;
    engine.RunFrames(10);
  }
  void Circle() {
    angle += 0.03f;
    dog->GetTransform().SetPosition(kWoods +
                                    pt::Vec3(std::cos(angle), 0, std::sin(angle)) * kCircle);
  }
};

void WildAnimals_Engine(benchmark::State& state) {
  pt::Log::SetEcho(false);
  Woods woods(true);
  for (auto _ : state) {
    woods.Circle();
    woods.engine.Frame();
  }
  pt::Log::SetEcho(true);
}

// The same frame with animals that have no health bars: what the bars cost.
void WildAnimals_NoBars(benchmark::State& state) {
  pt::Log::SetEcho(false);
  Woods woods(true, kAnimals, false);
  for (auto _ : state) {
    woods.Circle();
    woods.engine.Frame();
  }
  pt::Log::SetEcho(true);
}

// The same town frame without the animals: what the rest of the town costs.
void WildAnimals_TownOnly(benchmark::State& state) {
  pt::Log::SetEcho(false);
  Woods woods(true, 0);
  for (auto _ : state) {
    woods.Circle();
    woods.engine.Frame();
  }
  pt::Log::SetEcho(true);
}

void WildAnimals_Plain(benchmark::State& state) {
  pt::Log::SetEcho(false);
  Woods woods(false);
  auto& nav = woods.engine.GetService<pt::NavigationService>();
  const float dt = 1.0f / 30;
  for (auto _ : state) {
    woods.Circle();
    const pt::Vec3 dog = woods.dog->GetTransform().Position();
    for (size_t i = 0; i < woods.animals.size(); ++i) {
      auto* agent = woods.animals[i]->GetComponent<pt::NavMeshAgent>();
      const pt::Vec3 self = agent->GetTransform().Position();
      if (i % 2 == 0) {
        agent->SetDestination(dog);
      } else if (!agent->PathPending()) {
        const pt::Vec3 away(self.x - dog.x, 0, self.z - dog.z);
        agent->SetDestination(self + away * (dt * 40));
      }
    }
    nav.Step(dt);
  }
  pt::Log::SetEcho(true);
}

}  // namespace

BENCHMARK(WildAnimals_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(WildAnimals_NoBars)->Unit(benchmark::kMillisecond);
BENCHMARK(WildAnimals_TownOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(WildAnimals_Plain)->Unit(benchmark::kMillisecond);
