// The play areas beyond the town, against the town in the same run.
//   Area_Frame/<Scene>: one headless frame with the dog walking a wide circle (its controller,
//   ground checks, animator and camera rig on top of the area's physics and layout).
//   Area_Load/<Scene>: a headless load, from the request to the end of the first frame, coming
//   from a small screen (the navigation mesh is cut on worker threads after that and is not
//   waited for).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/input_device/InputDevice.h"

namespace {

const char* const kScenes[] = {"Town", "Farm", "Beach", "Snowfield", "Meadow", "Scene6"};

pt::EngineConfig Headless() {
  pt::EngineConfig c;
  c.headless = true;
  return c;
}

void Area_Frame(benchmark::State& state, const char* scene) {
  pt::Log::SetEcho(false);
  PlayerPrefsKey::ResetRunTimeFields();
  {
    pt::Engine engine{Headless()};
    engine.Scenes().LoadSceneNow(scene);
    engine.Frame();
    pt::InputDevice::Active(engine).SetScriptStick(pt::Vec2(0.3f, 1));
    engine.RunFrames(60);  // settled on the ground and up to speed
    for (auto _ : state) engine.Frame();
  }
  PlayerPrefsKey::ResetRunTimeFields();
  pt::Log::SetEcho(true);
}

void Area_Load(benchmark::State& state, const char* scene) {
  pt::Log::SetEcho(false);
  PlayerPrefsKey::ResetRunTimeFields();
  {
    pt::Engine engine{Headless()};
    // A first visit renders the sounds the area uses; the engine keeps them, as the game does.
    engine.Scenes().LoadSceneNow(scene);
    engine.Frame();
    for (auto _ : state) {
      // Between visits the player is on another, small screen.
      state.PauseTiming();
      engine.Scenes().LoadSceneNow("AdsLab");
      engine.Frame();
      PlayerPrefsKey::ResetRunTimeFields();
      state.ResumeTiming();
      engine.Scenes().LoadSceneNow(scene);
      engine.Frame();
    }
  }
  PlayerPrefsKey::ResetRunTimeFields();
  pt::Log::SetEcho(true);
}

const bool kRegistered = [] {
  for (const char* scene : kScenes) {
    benchmark::RegisterBenchmark((std::string("Area_Frame/") + scene).c_str(), Area_Frame, scene)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Area_Load/") + scene).c_str(), Area_Load, scene)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  return true;
}();

}  // namespace
