// Scene and template data: any bytes as a scene file, built into a fresh scene.
#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::Engine& engine = pt::fuzz::SharedEngine();
  auto json = nlohmann::json::parse(pt::fuzz::Text(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  engine.ReplaceScenes(std::make_unique<pt::Scene>("Fuzz", -1));
  pt::SceneLoader loader(engine);
  loader.BuildScene(json, "fuzz.json", *engine.ActiveScene());
  // One frame runs the new objects' first hooks and releases whatever was destroyed.
  engine.Frame();
  return 0;
}
