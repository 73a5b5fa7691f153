// A flock of 500 flying birds, one headless frame: the engine's GlobalFlock and Flock components
// (animators off) against the same rules, random draws and moves on plain arrays. Also one town
// frame with 500 birds up, beside the town bench's frames.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/Flock.h"
#include "game/world/GlobalFlock.h"

namespace {

constexpr int kBirds = 500;
const pt::Vec3 kLimits(12, 5, 12);

pt::EngineConfig Headless() {
  pt::EngineConfig c;
  c.headless = true;
  return c;
}

void LiftAll(pt::Engine& engine, GlobalFlock& home) {
  pt::GameObject* dog = engine.CreateObject("Dog");
  dog->SetTag("Player");
  dog->GetTransform().SetPosition(pt::Vec3(1000, 0, 0));
  home.OnTriggerEnter(*dog->AddComponent<pt::BoxCollider>());
}

// `bare`: the birds are stripped to their Flock (no model, body, trigger or ground helper), so
// the pair with the plain arrays compares the steering alone; otherwise they are the town's
// pigeons with everything but their animators.
void FlockFrame(benchmark::State& state, bool bare) {
  pt::Log::SetEcho(false);
  pt::Engine engine(Headless());
  pt::GameObject* o = engine.CreateObject("Flock");
  o->GetTransform().SetPosition(pt::Vec3(0, 8, 0));
  auto* home = o->AddComponent<GlobalFlock>();
  home->birdTemplate = "Town/Pigeon";
  home->flightLimits = kLimits;
  home->numBirds = kBirds;
  home->playerAvoidance = true;
  engine.Frame();
  LiftAll(engine, *home);
  for (auto& b : home->allBirds) {
    for (auto* a : b->GetComponentsInChildren<pt::Animator>()) a->SetEnabled(false);
    if (!bare) continue;
    for (pt::Transform* child : b->GetTransform().Children())
      engine.Destroy(&child->GetGameObject());
    for (auto& c : b->Components())
      if (!dynamic_cast<Flock*>(c.get()) && !dynamic_cast<pt::Transform*>(c.get()))
        engine.Destroy(c.get());
  }
  engine.RunFrames(30);
  for (auto _ : state) engine.Frame();
  pt::Log::SetEcho(true);
}

void Flock_Engine(benchmark::State& state) {
  FlockFrame(state, true);
}
void Flock_EnginePigeons(benchmark::State& state) {
  FlockFrame(state, false);
}

// The same steering on plain arrays: box test, the rules on one frame in ten, slerped turns,
// the forward move.
void Flock_Plain(benchmark::State& state) {
  pt::Random random(1);
  const pt::Vec3 home(0, 8, 0);
  std::vector<pt::Vec3> pos(kBirds);
  std::vector<pt::Quat> rot(kBirds, pt::Quat(1, 0, 0, 0));
  std::vector<float> speed(kBirds);
  for (int i = 0; i < kBirds; ++i) {
    pos[i] =
        home + pt::Vec3(random.Range(-kLimits.x, kLimits.x), random.Range(-kLimits.y, kLimits.y),
                        random.Range(-kLimits.z, kLimits.z));
    speed[i] = random.Range(2.0f, 4.0f);
  }
  pt::Vec3 goal = home;
  const float dt = 1.0f / 30, turn = 4.0f * dt;
  for (auto _ : state) {
    if (random.Range(0, 10000) < 50)
      goal =
          home + pt::Vec3(random.Range(-kLimits.x, kLimits.x), random.Range(-kLimits.y, kLimits.y),
                          random.Range(-kLimits.z, kLimits.z));
    for (int i = 0; i < kBirds; ++i) {
      const pt::Vec3 p = pos[i];
      const pt::Vec3 off = glm::abs(p - home);
      if (off.x <= kLimits.x && off.y <= kLimits.y && off.z <= kLimits.z) {
        if (random.Range(0, 10) == 0) {
          pt::Vec3 centre(0), avoid(0);
          float group = 0.2f;
          int size = 0;
          for (int j = 0; j < kBirds; ++j) {
            if (j == i) continue;
            const pt::Vec3 d = p - pos[j];
            const float d2 = glm::dot(d, d);
            if (d2 > 25.0f) continue;
            centre += pos[j];
            ++size;
            group += speed[j];
            if (d2 < 6.25f) avoid += d;
          }
          if (size > 0) {
            const pt::Vec3 c = centre / float(size) + (goal - p);
            speed[i] = group / float(size);
            const pt::Vec3 dir = (c + avoid) - p;
            if (glm::dot(dir, dir) >= 1e-10f)
              rot[i] = pt::math::Slerp(rot[i], pt::math::LookRotation(dir), turn);
          }
        }
      } else {
        rot[i] = pt::math::Slerp(rot[i], pt::math::LookRotation(home - p), turn);
        speed[i] = random.Range(2.0f, 4.0f);
      }
      pos[i] += rot[i] * pt::Vec3(0, 0, speed[i] * dt);
    }
    benchmark::DoNotOptimize(pos.data());
  }
}

void Town_Frame500Birds(benchmark::State& state) {
  pt::Log::SetEcho(false);
  PlayerPrefsKey::ResetRunTimeFields();
  pt::Engine engine(Headless());
  engine.Scenes().LoadSceneNow("Town");
  auto* home = engine.FindObjectOfType<GlobalFlock>();
  if (home) home->numBirds = kBirds;
  engine.Frame();
  if (pt::GameObject* dog = engine.FindWithTag("Player"); dog && home) {
    const pt::Vec3 at = home->GetTransform().Position();
    dog->GetTransform().SetPosition(pt::Vec3(at.x, 0.1f, at.z));
  }
  engine.RunFrames(60);
  for (auto _ : state) engine.Frame();
  PlayerPrefsKey::ResetRunTimeFields();
  pt::Log::SetEcho(true);
}

}  // namespace

BENCHMARK(Flock_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Flock_EnginePigeons)->Unit(benchmark::kMicrosecond);
BENCHMARK(Flock_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(Town_Frame500Birds)->Unit(benchmark::kMicrosecond);
