#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"

namespace pt::app {

// Everything the command line can say; see docs/command-line.md.
struct Options {
  bool headless = false;
  int screenWidth = 1280, screenHeight = 720;
  std::optional<Rect> safeArea;
  std::optional<DateTime> now;
  int64_t frames = -1;  // -1: until the game quits
  std::string scene;    // empty: the boot scene
  std::string dataDir;  // empty: the user's data folder
  uint64_t seed = 1;
  std::string inputFile, stateOut, screenshot, audioOut;
  std::string record;  // --record: write the session's input here
  int64_t screenshotFrame = -1;
  // --state-at: frames at whose end the state is also written (see StateAtFile).
  std::vector<int64_t> stateAt;
  bool help = false;
  std::set<std::string> given;        // the flags on the command line
  std::vector<std::string> settings;  // --setting PATH=VALUE, in order
  std::string ads;                    // --ads PRESET, "" for the settings file's own
};

// Parses argv; false with a message for the player in `error`.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();
// Where --state-at N writes: the --state-out name with "-N" before its extension
// (state.json -> state-40.json).
std::string StateAtFile(const std::string& stateOut, int64_t frame);
// $XDG_DATA_HOME/pawtown, or ~/.local/share/pawtown.
std::string DefaultDataFolder();

}  // namespace pt::app
