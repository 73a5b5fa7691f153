#pragma once
// One fuzz target: LLVMFuzzerTestOneInput over a loader of the game's own files. Built with
// libFuzzer in the fuzz build (tools/fuzz), and in every other build as a program that runs
// each file of its seed corpus once, so that every input that once crashed stays a test.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pt::fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Log lines are the loaders' expected answer to bad input; printing them only slows the run.
inline void QuietLog() {
  static bool done = [] {
    Log::SetEcho(false);
    return true;
  }();
  (void)done;
}

// One headless engine on the repository's assets for the whole run.
inline Engine& SharedEngine() {
  QuietLog();
  static Engine* engine = [] {
    EngineConfig config;
    config.assetsPath = PAWTOWN_SOURCE_DIR "/assets";
    return new Engine(config);
  }();
  return *engine;
}

}  // namespace pt::fuzz
