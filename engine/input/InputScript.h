#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace pt {

class Input;

// One readable line of an input script.
struct InputScriptLine {
  int64_t frame = 0;
  int lineNumber = 0;
  std::string kind;  // "stick", "button", "key", "touch", "mouse", "click", "call", "app", ...
  nlohmann::json data;
};

// Scripted input (--input FILE): one JSON object a line, applied at the start of its frame,
// before that frame's edges are fixed, so scripted keys, touches and clicks read exactly like a
// device's. Keys, mouse and touches go to Input; "call" and "app" lines act on the engine;
// "stick", "button" and "click" go to handlers registered by the packages that own them.
class InputScript : public Service {
 public:
  using Handler = std::function<void(const nlohmann::json& line)>;

  // Longer lines are reported and skipped; larger files are refused.
  static constexpr size_t kMaxLineBytes = size_t{1} << 20;
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;

  explicit InputScript(Engine& engine);
  ~InputScript() override;

  // Reads a script file. Lines that cannot be read are reported as "<file>:<line>: <reason>"
  // and skipped; false (and an error) when the file cannot be opened.
  bool Load(const std::string& path);
  // The same, with the reason in `error` ("is a folder, not a script file", "is larger than
  // 64 MiB") instead of an error line.
  bool Load(const std::string& path, std::string& error);
  // Whether `path` can be a script at all (not a folder, not larger than the limit, openable);
  // false with the reason in `error`.
  static bool CheckFile(const std::string& path, std::string& error);
  // The same from text; `fileName` names it in messages.
  void LoadText(const std::string& text, const std::string& fileName);

  // Reads a script without applying it; bad lines are reported and left out. Lines come back
  // ordered by frame, keeping file order within a frame.
  static std::vector<InputScriptLine> Parse(const std::string& text, const std::string& fileName);

  // The head of a recording made with --record (the "recording" object of its first line),
  // or nothing when the file is not one.
  static std::optional<nlohmann::json> ReadRecordingHead(const std::string& path);

  // A handler for lines of one kind ("stick", "button", "click"). A line whose kind has no
  // handler when it is due is skipped; the first such line of each kind is reported.
  void SetHandler(const std::string& kind, Handler handler);
  void RemoveHandler(const std::string& kind);
  // For handlers: reports a problem with the line being applied, with its file and number.
  void ReportError(const std::string& reason) const;

  // Lines not applied yet.
  size_t PendingLines() const { return lines_.size() - next_; }

 private:
  void ApplyDue();
  void Apply(const InputScriptLine& line);
  void ApplyTouch(const InputScriptLine& line);
  void ApplyCall(const nlohmann::json& call);
  void ApplyPad(const nlohmann::json& j);

  Engine& engine_;
  Input& input_;
  int feeder_ = 0;
  std::string file_;
  std::vector<InputScriptLine> lines_;
  size_t next_ = 0;
  std::map<std::string, Handler> handlers_;
  std::set<std::string> reportedMissing_;
  const InputScriptLine* current_ = nullptr;
};

}  // namespace pt
