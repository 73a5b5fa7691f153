#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace pt::app {

// Session recordings (--record FILE): the input script lines of every event, after a head that
// holds what a replay needs to start the same run: the seed, the wall clock's start, the
// screen, the first scene and the saved game as it was. `pawtown --input FILE` replays one.
class Recording {
 public:
  // Reads the head when `options.inputFile` is a recording and fills in what the command line
  // left out. False with a message when the replay cannot be set up as recorded.
  bool ReadHead(Options& options, std::string& error);
  // A replay or a recording runs on exact frames even with a window.
  bool ExactFrames(const Options& options) const { return head_ || !options.record.empty(); }
  // A replay without --data-dir plays in a fresh temporary folder (removed at exit), so that
  // replaying someone's session never touches one's own saved game.
  const std::string& TemporaryDataFolder() const { return tempData_; }

  // Before the first scene: the recorded saved game goes into the store, and the recording
  // (when asked for) starts with its head.
  bool Begin(Engine& engine, const Options& options, const std::string& firstScene,
             std::string& error);
  // After the last frame: the recording is closed, a temporary data folder removed.
  void End(Engine& engine);

 private:
  std::optional<nlohmann::json> head_;
  std::string tempData_;
};

}  // namespace pt::app
