// A parked car breaking in the town: one hit that breaks an intact car (the wreck with its eight
// loose pieces, the effects and the models built hidden when the car started) and the town frame
// it falls in, against the same frame with the same hit on a car that is already a wreck (impact
// effect and crash sound only). Every iteration gets a new car, built untimed. Also the town's
// load with its breakable cars and with the same cars not breakable (nothing prespawned).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/CarBreakable.h"

namespace {

namespace fs = std::filesystem;

pt::EngineConfig Headless(const std::string& assets = "") {
  pt::EngineConfig c;
  c.headless = true;
  c.assetsPath = assets;
  return c;
}

struct CarRun {
  CarRun() {
    pt::Log::SetEcho(false);
    PlayerPrefsKey::ResetRunTimeFields();
    engine.Scenes().LoadSceneNow("Town");
    engine.RunFrames(30);
  }
  ~CarRun() {
    PlayerPrefsKey::ResetRunTimeFields();
    pt::Log::SetEcho(true);
  }
  // A new breakable car in the street, with its hidden models and effects built.
  CarBreakable* NewCar() {
    pt::GameObject* car =
        engine.Instantiate("Town/CarRed", pt::Vec3(20, 0, 4.2), pt::Quat(1, 0, 0, 0));
    engine.Frame();
    return car->GetComponent<CarBreakable>();
  }
  void Remove(CarBreakable* car) {
    for (auto& t : {car->PrespawnedDamage, car->PrespawnedBroken})
      if (t) engine.Destroy(&t->GetGameObject());
    for (auto& t : car->PrespawnedCollisionObjects)
      if (t) engine.Destroy(&t->GetGameObject());
    engine.Destroy(&car->GetGameObject());
    engine.Frame();
  }
  // The dog's record of running into the car's back at 10 units a second.
  static pt::Collision Hit(CarBreakable* car) {
    pt::Collision hit;
    hit.gameObject = &car->GetGameObject();
    hit.collider = car->GetComponent<pt::Collider>();
    hit.rigidbody = car->GetComponent<pt::Rigidbody>();
    hit.transform = &car->GetTransform();
    pt::ContactPoint p;
    p.point = car->GetTransform().Position() + pt::Vec3(0, 0.6f, -1.75f);
    p.otherCollider = hit.collider;
    hit.contacts.push_back(p);
    hit.relativeVelocity = pt::Vec3(0, 0, 10);
    return hit;
  }
  pt::Engine engine{Headless()};
};

void Run(benchmark::State& state, bool wreck) {
  CarRun run;
  for (auto _ : state) {
    state.PauseTiming();
    CarBreakable* car = run.NewCar();
    car->UseHp = false;
    if (wreck) {
      car->Damage(CarRun::Hit(car));
      run.engine.RunFrames(3);
    }
    const pt::Collision hit = CarRun::Hit(car);
    state.ResumeTiming();
    car->Damage(hit);
    run.engine.Frame();
    state.PauseTiming();
    if (!car->broken) state.SkipWithError("the car did not break");
    run.Remove(car);
    state.ResumeTiming();
  }
}

void CarBreak_Engine(benchmark::State& state) {
  Run(state, false);
}
void CarBreak_Plain(benchmark::State& state) {
  Run(state, true);
}

// The assets with the town's cars not breakable: their templates without CarBreakable.
struct PlainCarsAssets {
  PlainCarsAssets() {
    pt::Engine probe{Headless()};
    const fs::path from = probe.GetResources().AssetsPath();
    folder = fs::temp_directory_path() / ("pawtown-bench-cars-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(from, folder, fs::copy_options::recursive);
    for (const char* name : {"CarRed", "CarBlue", "CarOrange", "Van"}) {
      const fs::path file = folder / "templates" / "Town" / (std::string(name) + ".json");
      std::ifstream in(file);
      nlohmann::json t = nlohmann::json::parse(in);
      auto& comps = t["object"]["components"];
      for (auto it = comps.begin(); it != comps.end();)
        it = (*it)["type"] == "CarBreakable" ? comps.erase(it) : it + 1;
      std::ofstream(file) << t.dump();
    }
  }
  ~PlainCarsAssets() { fs::remove_all(folder); }
  fs::path folder;
};

void Load(benchmark::State& state, const std::string& assets) {
  pt::Log::SetEcho(false);
  for (auto _ : state) {
    pt::Engine engine{Headless(assets)};
    engine.Scenes().LoadSceneNow("Town");
    engine.Frame();
    state.PauseTiming();
    PlayerPrefsKey::ResetRunTimeFields();
    state.ResumeTiming();
  }
  pt::Log::SetEcho(true);
}

void Town_LoadBreakableCars(benchmark::State& state) {
  Load(state, "");
}
void Town_LoadPlainCars(benchmark::State& state) {
  static PlainCarsAssets assets;
  Load(state, assets.folder.string());
}

}  // namespace

BENCHMARK(CarBreak_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(CarBreak_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(Town_LoadBreakableCars)->Unit(benchmark::kMillisecond);
BENCHMARK(Town_LoadPlainCars)->Unit(benchmark::kMillisecond);
