#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "game/state/AudioManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "tests/support/TestSupport.h"

namespace state_test {

// A headless engine on the small scenes next to these tests.
inline pt::EngineConfig FixtureConfig() {
  pt::EngineConfig config = pt::test::HeadlessConfig();
  config.assetsPath = PAWTOWN_SOURCE_DIR "/tests/game/state/assets";
  return config;
}

// Each test is a fresh process as far as the game's statics go.
inline void ResetGameStatics() {
  PlayerPrefsKey::ResetRunTimeFields();
  AudioManager::main = nullptr;
}

}  // namespace state_test
