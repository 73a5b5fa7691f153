// One headless frame of the town with the player dog walking a wide circle through the centre
// square: the dog's controller, ground check, terrain rays, animator and camera rig on top of
// the town's own physics, visibility and layout. Measured against the same town frame with the
// dog standing still, and with no dog at all, in the same run.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/player/OutDoorLoadDogs.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/input_device/InputDevice.h"

namespace {

enum class Dog { Walking, Standing, None };

struct TownRun {
  explicit TownRun(Dog dog) {
    pt::Log::SetEcho(false);
    PlayerPrefsKey::ResetRunTimeFields();
    engine.Scenes().LoadSceneNow("Town");
    engine.Frame();
    if (dog == Dog::None)
      for (auto* spawner : engine.FindObjectsOfType<OutDoorLoadDogs>())
        if (spawner->player) engine.Destroy(spawner->player.Get());
    if (dog == Dog::Walking) pt::InputDevice::Active(engine).SetScriptStick(pt::Vec2(0.3f, 1));
    engine.RunFrames(60);  // settled on the ground and up to speed
  }
  ~TownRun() {
    PlayerPrefsKey::ResetRunTimeFields();
    pt::Log::SetEcho(true);
  }
  pt::Engine engine{[] {
    pt::EngineConfig c;
    c.headless = true;
    return c;
  }()};
};

void Run(benchmark::State& state, Dog dog) {
  TownRun run(dog);
  for (auto _ : state) run.engine.Frame();
}

void Town_Frame(benchmark::State& state) {
  Run(state, Dog::Walking);
}
void Town_FrameDogStanding(benchmark::State& state) {
  Run(state, Dog::Standing);
}
void Town_FrameWithoutDog(benchmark::State& state) {
  Run(state, Dog::None);
}

}  // namespace

BENCHMARK(Town_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Town_FrameDogStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(Town_FrameWithoutDog)->Unit(benchmark::kMicrosecond);
