// Animator controllers: any bytes as a controller file, with the real clip sets.
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "tests/fuzz/FuzzTarget.h"

// Parses the bytes as JSON with exceptions off, so malformed text comes back as discarded and ends
// the run early. Valid JSON goes to the controller parser, whose errors are collected but not
// checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::Engine& engine = pt::fuzz::SharedEngine();
  auto json = nlohmann::json::parse(pt::fuzz::Text(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  auto& animation = engine.GetService<pt::AnimationSystem>();
  std::vector<std::string> errors;
  pt::AnimatorController::Parse(
      json, "fuzz.json",
      [&](const std::string& set, std::string& error) { return animation.LoadClipSet(set, error); },
      errors);
  return 0;
}
