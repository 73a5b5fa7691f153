/*
 * Turns input events into script lines and writes them to a file that can be replayed. Start opens
 * the file, writes the head and registers three callbacks: the event observer, a frame feeder that
 * watches the screen size, and a frame-end hook. Events pass through LineFor and WriteLine into
 * pending_, which Flush empties into the file. Finish removes the callbacks before it closes the
 * file. The open file itself is the "recording" flag, so the calls do nothing before Start and
 * after Finish.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace pt {
namespace {

using Json = nlohmann::json;
using Line = nlohmann::ordered_json;

Line Point(const Vec2& p) {
  return Line::array({p.x, p.y});
}

// A mouse line that only moves the pointer.
bool IsMouseMove(const Line& line) {
  return line.contains("mouse") && !line.contains("button");
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine)
    : engine_(engine), input_(engine.GetService<Input>()) {}

// Finish detaches from Input, so it may run only while that service still exists.
InputRecorder::~InputRecorder() {
  // The main loop finishes the recording; this keeps what was written if it could not.
  if (Recording() && engine_.FindService<Input>()) Finish();
}

bool InputRecorder::Start(const std::string& path, const Json& head, std::string& error) {
  // Ends a recording still running, so that the callbacks are not registered twice.
  Finish();
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording '" + path + "'";
    return false;
  }
  path_ = path;
  // The head bypasses pending_ to stay first in the file; going through text turns it into the
  // ordered type, which keeps "frame" in front.
  out_ << Line{{"frame", 0}, {"recording", Line::parse(head.dump())}}.dump() << "\n";
  out_.flush();
  screenWidth_ = engine_.App().ScreenWidth();
  screenHeight_ = engine_.App().ScreenHeight();
  input_.SetEventObserver([this](const InputEvent& e) { OnEvent(e); });
  // A resized window changes the screen the game sees; the replay must see the same.
  feeder_ = input_.AddFrameFeeder([this] {
    Application& app = engine_.App();
    if (app.ScreenWidth() == screenWidth_ && app.ScreenHeight() == screenHeight_) return;
    screenWidth_ = app.ScreenWidth();
    screenHeight_ = app.ScreenHeight();
    WriteLine(Line{{"screen", {screenWidth_, screenHeight_}}});
  });
  hook_ = engine_.AddPhaseHook(Phase::FrameEnd, [this] { Flush(); });
  return true;
}

// Outside the input phase an event counts for the next frame: with FrameCount at 10 it is stamped
// 11, inside the phase 10.
int64_t InputRecorder::FrameOfNow() const {
  int64_t frame = engine_.GetTime().FrameCount();
  return input_.InInputPhase() ? frame : frame + 1;
}

void InputRecorder::WriteLine(const Json& line) {
  if (Recording()) WriteLine(Line::parse(line.dump()));
}

void InputRecorder::WriteLine(const Line& line) {
  if (!Recording()) return;
  // A "frame" already in the line is dropped for the current one, as happens when a script is
  // replayed while recording.
  Line stamped{{"frame", FrameOfNow()}};
  for (const auto& [key, value] : line.items())
    if (key != "frame") stamped[key] = value;
  // Only the pointer's last position before a press or the frame's end matters: moves in a row
  // collapse into one line.
  if (!pending_.empty() && pending_.back()["frame"] == stamped["frame"] &&
      IsMouseMove(pending_.back()) && stamped.contains("mouse"))
    pending_.back() = std::move(stamped);
  else
    pending_.push_back(std::move(stamped));
}

// `index` and `down` change meaning with the kind: `index` is a mouse button, finger or pad,
// `down` also means connected or present.
Line InputRecorder::LineFor(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Key:
      return {{"key", KeyName(e.key)}, {"down", e.down}};
    case Kind::MouseMove:
      return {{"mouse", Point(e.position)}};
    case Kind::MouseButton:
      return {{"mouse", Point(e.position)}, {"button", e.index}, {"down", e.down}};
    case Kind::Scroll:
      return {{"scroll", Point(e.position)}};
    case Kind::Touch:
      return {{"touch", Point(e.position)}, {"phase", TouchPhaseName(e.phase)}, {"id", e.index}};
    case Kind::TouchScreen:
      return {{"touchscreen", e.down}};
    case Kind::PadConnected:
      return {{"pad", e.index}, {"connected", e.down}};
    case Kind::PadAxis:
      return {{"pad", e.index}, {"axis", GamepadAxisName(e.axis)}, {"value", e.value}};
    case Kind::PadButton:
      return {{"pad", e.index}, {"button", GamepadButtonName(e.button)}, {"down", e.down}};
    case Kind::App:
      return {{"app", AppEventName(e.app)}};
  }
  return Line::object();
}

void InputRecorder::OnEvent(const InputEvent& event) {
  WriteLine(LineFor(event));
}

void InputRecorder::Flush() {
  if (!Recording() || pending_.empty()) return;
  for (const Line& line : pending_) out_ << line.dump() << "\n";
  pending_.clear();
  out_.flush();
  if (!out_) Log::Error("Recording: cannot write to '" + path_ + "'");
}

void InputRecorder::Finish() {
  if (!Recording()) return;
  // The callbacks go first, then the waiting lines are written, so that the quit line ends the
  // file.
  input_.SetEventObserver(nullptr);
  input_.RemoveFrameFeeder(feeder_);
  engine_.RemovePhaseHook(hook_);
  Flush();
  out_ << Line{{"frame", engine_.GetTime().FrameCount()}, {"app", "quit"}}.dump() << "\n";
  out_.close();
}

}  // namespace pt
