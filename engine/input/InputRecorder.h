#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace pt {

class Input;

// Writes every input event that reaches the game (keys, mouse, touches, gamepads, the
// application's pause, focus and quit, screen size changes, and the script lines that stand
// for no device) as input script lines, so that `--input` replays the session. The first line
// is the head: {"frame": 0, "recording": {...}} with whatever the caller needs to start the
// same run again (seed, start time, screen...).
//
// Lines are written at the end of every frame, so a recording survives a crash up to the
// frame before it.
class InputRecorder : public Service {
 public:
  explicit InputRecorder(Engine& engine);
  ~InputRecorder() override;

  // Starts writing to `path`; false with a message when the file cannot be written.
  bool Start(const std::string& path, const nlohmann::json& head, std::string& error);
  bool Recording() const { return out_.is_open(); }
  // A line as given, stamped with the frame it belongs to.
  void WriteLine(const nlohmann::json& line);
  void WriteLine(const nlohmann::ordered_json& line);
  // Ends the recording with a quit in the last frame run, so a replay stops where the session
  // did, and closes the file.
  void Finish();

  // The script line for one event (without its frame).
  static nlohmann::ordered_json LineFor(const InputEvent& event);

 private:
  void OnEvent(const InputEvent& event);
  void Flush();
  int64_t FrameOfNow() const;

  Engine& engine_;
  Input& input_;
  std::ofstream out_;
  std::string path_;
  std::vector<nlohmann::ordered_json> pending_;
  int feeder_ = 0, hook_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace pt
