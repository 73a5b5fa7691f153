/*
 * Reads scripts of one JSON object a line and applies each line when its frame comes. Load reads
 * the file within a size limit, and Parse checks every line, logs and drops the bad ones and sorts
 * the rest by frame. A feeder registered with Input runs ApplyDue, which walks next_ through
 * lines_ and hands due lines to Apply. Apply sends them to Input, the application, a component
 * method or a registered handler. It reads fields without testing them again, so whatever Apply
 * relies on must be checked in Check first.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"

namespace pt {
namespace {

using Json = nlohmann::json;

// A new kind needs an entry here and in kKindList, a branch in Check, and either a branch in Apply
// or a registered handler.
const char* const kKinds[] = {"stick", "button", "key", "touch",  "mouse",       "click",
                              "call",  "app",    "pad", "scroll", "touchscreen", "screen"};
const char* const kKindList =
    "stick, button, key, touch, mouse, click, call, app, pad, scroll, touchscreen, screen";

// Two numbers a float holds: 1e308 would become infinite and is refused.
bool IsPoint(const Json& j) {
  return j.is_array() && j.size() == 2 && FitsFloat(j[0]) && FitsFloat(j[1]);
}

// Expects a value that IsPoint has accepted.
Vec2 ToPoint(const Json& j) {
  return Vec2(j[0].get<float>(), j[1].get<float>());
}

// What is wrong with a line of a known kind, or "" when it can be applied.
std::string Check(const std::string& kind, const Json& j) {
  // Shared by the kinds that press and release something; "down" has no default.
  auto needDown = [&]() -> std::string {
    if (!j.contains("down") || !j["down"].is_boolean()) return "\"down\" must be true or false";
    return "";
  };
  if (kind == "key") {
    if (!j["key"].is_string()) return "\"key\" must be a key name";
    // Key::None is the answer for an unknown name, so a script cannot press a key called none.
    if (KeyFromName(j["key"].get<std::string>()) == Key::None)
      return "unknown key \"" + j["key"].get<std::string>() + "\"";
    return needDown();
  }
  if (kind == "mouse") {
    if (!IsPoint(j["mouse"])) return "\"mouse\" must be [x, y] in pixels";
    // Without "button" the line is a plain move and needs no "down".
    if (!j.contains("button")) return "";
    // FitsInt comes first, so the range is compared on a number that really fits an int.
    if (!FitsInt(j["button"]) || j["button"].get<int>() < 0 ||
        j["button"].get<int>() >= kMouseButtons)
      return "mouse \"button\" must be 0 to " + std::to_string(kMouseButtons - 1);
    return needDown();
  }
  if (kind == "touch") {
    if (!IsPoint(j["touch"])) return "\"touch\" must be [x, y] in pixels";
    TouchPhase phase;
    if (!j.contains("phase") || !j["phase"].is_string() ||
        !TouchPhaseFromName(j["phase"].get<std::string>(), phase))
      return "\"phase\" must be began, moved, stationary, ended or cancelled";
    // "id" may be left out; ApplyTouch then uses finger 0.
    if (j.contains("id") && (!FitsInt(j["id"]) || j["id"].get<int>() < 0))
      return "\"id\" must be a whole number of 0 or more";
    return "";
  }
  if (kind == "stick") {
    if (!IsPoint(j["stick"])) return "\"stick\" must be [x, y], each -1 to 1";
    return "";
  }
  if (kind == "button") {
    // Action buttons count from 1, unlike mouse buttons, which count from 0.
    if (!FitsInt(j["button"]) || j["button"].get<int>() < 1 || j["button"].get<int>() > 4)
      return "\"button\" must be an action button 1 to 4";
    return needDown();
  }
  if (kind == "click") {
    if (!j["click"].is_string() || j["click"].get<std::string>().empty())
      return "\"click\" must be the path of a UI button";
    return "";
  }
  if (kind == "call") {
    // Only the shape is checked here. Whether the type, method and object exist is found out in
    // ApplyCall, when the line is due.
    const Json& c = j["call"];
    if (!c.is_object()) return "\"call\" must be an object";
    if (!c.contains("component") || !c["component"].is_string())
      return "\"call\" needs \"component\" (a type name)";
    if (!c.contains("method") || !c["method"].is_string())
      return "\"call\" needs \"method\" (a method name)";
    if (c.contains("path") && !c["path"].is_string()) return "\"path\" must be an object path";
    return "";
  }
  if (kind == "app") {
    AppEvent event;
    if (j["app"].is_string() && AppEventFromName(j["app"].get<std::string>(), event)) return "";
    return "\"app\" must be pause, resume, focus-lost, focus or quit";
  }
  if (kind == "pad") {
    if (!j["pad"].is_number_integer() || j["pad"].get<int>() < 0 ||
        j["pad"].get<int>() >= kMaxGamepads)
      return "\"pad\" must be a gamepad 0 to " + std::to_string(kMaxGamepads - 1);
    // "connected" wins over "axis", and "axis" over "button". ApplyPad tests them in the same
    // order, so the two must change together; otherwise it could read a field that was not
    // checked.
    if (j.contains("connected")) {
      if (!j["connected"].is_boolean()) return "\"connected\" must be true or false";
      return "";
    }
    if (j.contains("axis")) {
      if (!j["axis"].is_string() ||
          GamepadAxisFromName(j["axis"].get<std::string>()) == GamepadAxis::Count)
        return "\"axis\" must be LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger";
      if (!j.contains("value") || !j["value"].is_number()) return "\"value\" must be a number";
      return "";
    }
    if (!j.contains("button") || !j["button"].is_string() ||
        GamepadButtonFromName(j["button"].get<std::string>()) == GamepadButton::Count)
      return "a pad line needs \"connected\", an \"axis\" or a gamepad \"button\" (A, B, X, Y, "
             "Back, Start, DpadUp...)";
    return needDown();
  }
  if (kind == "scroll") {
    if (!IsPoint(j["scroll"])) return "\"scroll\" must be [x, y]";
    return "";
  }
  if (kind == "touchscreen") {
    if (!j["touchscreen"].is_boolean()) return "\"touchscreen\" must be true or false";
    return "";
  }
  if (kind == "screen") {
    const Json& v = j["screen"];
    // Compared as 64-bit numbers, so a width of 4294967297 is refused instead of wrapping to 1.
    // Each side may be 1 to 16384.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
        v[0].get<int64_t>() < 1 || v[1].get<int64_t>() < 1 || v[0].get<int64_t>() > 16384 ||
        v[1].get<int64_t>() > 16384)
      return "\"screen\" must be [width, height] in pixels";
    return "";
  }
  return "";
}

}  // namespace

InputScript::InputScript(Engine& engine) : engine_(engine), input_(engine.GetService<Input>()) {
  // The feeder captures `this`, so its id is kept for the destructor to remove it.
  feeder_ = input_.AddFrameFeeder([this] { ApplyDue(); });
}

InputScript::~InputScript() {
  // Input is created first, so it is still alive when this service goes.
  if (Input* input = engine_.FindService<Input>()) input->RemoveFrameFeeder(feeder_);
}

bool InputScript::Load(const std::string& path) {
  std::string error;
  if (Load(path, error)) return true;
  // The reasons are worded to follow the file name, as in "Input script 'a.txt' cannot be opened".
  Log::Error("Input script '" + path + "' " + error);
  return false;
}

bool InputScript::CheckFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable path from throwing; such a path falls
  // through to the open test below.
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    error = "is a folder, not a script file";
    return false;
  }
  // Only a regular file has a size worth asking for. When file_size fails it returns the largest
  // value and sets `ec`, so `!ec` has to be tested after the call; the file is then left to the
  // open test.
  if (std::filesystem::is_regular_file(status) &&
      std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec) {
    error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  if (!std::ifstream(path, std::ios::binary)) {
    error = "cannot be opened";
    return false;
  }
  return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
  if (!CheckFile(path, error)) return false;
  // Opened anew, because CheckFile closes its own stream and the file may have changed since.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  // Read in pieces up to the limit, so that an endless source (/dev/zero, a pipe) is refused
  // instead of filling the memory.
  std::string text;
  char buffer[64 * 1024];
  // The last, short piece makes read() fail although bytes arrived, so gcount() decides. A 100 KiB
  // file gives 64 KiB, then 36 KiB with a failed read, then 0, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
      error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
      return false;
    }
  }
  // Reaching the end also sets the fail bit; only the bad bit means a real read error.
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  // Bad lines do not make the load fail: a readable file with no usable line still returns true.
  LoadText(text, path);
  return true;
}

void InputScript::LoadText(const std::string& text, const std::string& fileName) {
  // Replaces the whole script and starts from its first line; handlers stay registered. When a
  // "call" line leads here, the loop in ApplyDue carries on with the new lines in the same frame.
  file_ = fileName;
  lines_ = Parse(text, fileName);
  next_ = 0;
}

std::vector<InputScriptLine> InputScript::Parse(const std::string& text,
                                                const std::string& fileName) {
  std::vector<InputScriptLine> out;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // Captures `number` by reference, so each message names the line being read at that moment.
  auto report = [&](const std::string& reason) {
    Log::Error(fileName + ":" + std::to_string(number) + ": " + reason);
  };
  while (std::getline(in, raw)) {
    // Blank, comment and refused lines count too, so the numbers match what an editor shows.
    ++number;
    // Tested before parsing, so an oversized line costs no JSON work.
    if (raw.size() > kMaxLineBytes) {
      report("longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB");
      continue;
    }
    // Files with Windows line ends leave a '\r' behind; without this an empty line would not look
    // blank.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t first = raw.find_first_not_of(" \t");
    // Blank lines and '#' comment lines separate parts of a script.
    if (first == std::string::npos || raw[first] == '#') continue;

    Json j;
    std::string parseError;
    if (!ParseJson(raw, j, parseError)) {
      report("not a JSON object (" + parseError + ")");
      continue;
    }
    if (!j.is_object()) {
      report("not a JSON object");
      continue;
    }
    int64_t frame = -1;
    std::string frameError;
    // A frame written as 5.0 is refused, because the JSON library stores it as a float. JsonNumber
    // then converts with a check, so `frame` is set only from a number that fits.
    if (!j.contains("frame") || !j["frame"].is_number_integer() ||
        !JsonNumber(j["frame"], frame, frameError) || frame < 0) {
      report("\"frame\" must be a whole number of 0 or more");
      continue;
    }
    // A recording's head says how the session was started; the command line reads it.
    if (j.contains("recording")) continue;
    // Collects every known kind named in the line; other keys are ignored. {"frame": 3, "mouse":
    // [1, 2], "button": 0} first gives "button" and "mouse", and the erase below leaves "mouse".
    std::vector<std::string> kinds;
    for (const char* k : kKinds)
      if (j.contains(k)) kinds.push_back(k);
    // A mouse or pad line's "button" is that device's button, not an action button.
    if (j.contains("mouse") || j.contains("pad")) std::erase(kinds, std::string("button"));
    if (kinds.empty()) {
      report(std::string("no action (expected one of ") + kKindList + ")");
      continue;
    }
    // One action a line: "key" and "scroll" together are refused, since Apply would carry out just
    // one of them.
    if (kinds.size() > 1) {
      report("more than one action (\"" + kinds[0] + "\" and \"" + kinds[1] + "\")");
      continue;
    }
    std::string problem = Check(kinds[0], j);
    if (!problem.empty()) {
      report(problem);
      continue;
    }
    out.push_back({frame, number, kinds[0], std::move(j)});
  }
  // ApplyDue stops at the first line of a later frame, so the order must rise. The sort is stable
  // because a press and a release in the same frame must keep their file order.
  std::stable_sort(out.begin(), out.end(), [](const InputScriptLine& a, const InputScriptLine& b) {
    return a.frame < b.frame;
  });
  return out;
}

void InputScript::SetHandler(const std::string& kind, Handler handler) {
  // Replaces an earlier handler of the same kind. An empty function counts as no handler when a
  // line is due.
  handlers_[kind] = std::move(handler);
}

void InputScript::RemoveHandler(const std::string& kind) {
  handlers_.erase(kind);
}

void InputScript::ReportError(const std::string& reason) const {
  // current_ is set only while a line is being applied; at other times the message has no line
  // number.
  if (current_)
    Log::Error(file_ + ":" + std::to_string(current_->lineNumber) + ": " + reason);
  else
    Log::Error(file_ + ": " + reason);
}

void InputScript::ApplyDue() {
  int64_t frame = engine_.GetTime().FrameCount();
  // Lines of frames already past are applied too, so a script loaded at frame 5 runs its lines for
  // frames 0 to 5 at once, in order.
  while (next_ < lines_.size() && lines_[next_].frame <= frame) {
    // Index, not reference: a "call" may load another script through this service.
    size_t index = next_++;
    // A copy, because loading another script replaces lines_ while this line is still in use.
    // next_ has already moved on, so a reset to 0 by that load is kept.
    InputScriptLine line = lines_[index];
    current_ = &line;
    Apply(line);
    current_ = nullptr;
  }
}

void InputScript::Apply(const InputScriptLine& line) {
  const Json& j = line.data;
  if (line.kind == "key") {
    input_.SetKey(j["key"].get<std::string>(), j["down"].get<bool>());
  } else if (line.kind == "mouse") {
    // The position is set before the button, because a press takes the pointer position known at
    // that moment.
    input_.SetMousePosition(ToPoint(j["mouse"]));
    if (j.contains("button")) input_.SetMouseButton(j["button"].get<int>(), j["down"].get<bool>());
  } else if (line.kind == "touch") {
    ApplyTouch(line);
  } else if (line.kind == "call") {
    // Lines that stand for no device event are kept in a recording as they are.
    if (InputRecorder* recorder = engine_.FindService<InputRecorder>()) recorder->WriteLine(j);
    ApplyCall(j["call"]);
  } else if (line.kind == "app") {
    AppEvent event = AppEvent::Pause;
    // The result is not tested: Check accepted the name with the same function.
    AppEventFromName(j["app"].get<std::string>(), event);
    input_.SendAppEvent(event);
  } else if (line.kind == "pad") {
    ApplyPad(j);
  } else if (line.kind == "scroll") {
    input_.AddMouseScroll(ToPoint(j["scroll"]));
  } else if (line.kind == "touchscreen") {
    input_.SetTouchScreenPresent(j["touchscreen"].get<bool>());
  } else if (line.kind == "screen") {
    // Nothing is written to the recorder here; its own feeder notices a changed size and writes
    // the "screen" line.
    engine_.App().SetScreenSize(j["screen"][0].get<int>(), j["screen"][1].get<int>());
  } else {
    // Kinds with no branch above, "stick", "button" and "click", end up here.
    auto it = handlers_.find(line.kind);
    if (it == handlers_.end() || !it->second) {
      // insert() reports true only the first time, so a script with hundreds of such lines logs
      // one error per kind.
      if (reportedMissing_.insert(line.kind).second)
        ReportError("nothing handles \"" + line.kind + "\" lines in this run; they are skipped");
      return;
    }
    // Recorded after the handler is found, so skipped lines do not enter the recording.
    if (InputRecorder* recorder = engine_.FindService<InputRecorder>()) recorder->WriteLine(j);
    Handler handler = it->second;  // the handler may replace itself
    handler(j);
  }
}

void InputScript::ApplyTouch(const InputScriptLine& line) {
  const Json& j = line.data;
  TouchPhase phase = TouchPhase::Began;
  TouchPhaseFromName(j["phase"].get<std::string>(), phase);
  int id = j.value("id", 0);
  // Stricter than InputState, which lets a touch start from a move: here "began" needs a finger
  // that is up and every other phase one that is down, so mistakes in a script are reported.
  bool down = input_.IsTouchDown(id);
  if (phase == TouchPhase::Began && down) {
    ReportError("touch " + std::to_string(id) + " is already down");
    return;
  }
  if (phase != TouchPhase::Began && !down) {
    ReportError("touch " + std::to_string(id) + " is not down (it needs a \"began\" line first)");
    return;
  }
  input_.FeedTouch(id, ToPoint(j["touch"]), phase);
}

// Resolves the type, the method, the target and the argument in that order. The first failure is
// reported and ends the line, so the method runs only when all four are settled.
void InputScript::ApplyCall(const Json& call) {
  std::string typeName = call["component"].get<std::string>();
  std::string method = call["method"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    ReportError("no component type \"" + typeName + "\"");
    return;
  }
  const MethodInfo* info = type->FindMethod(method);
  if (!info) {
    ReportError("\"" + typeName + "\" has no method \"" + method + "\" that can be called by name");
    return;
  }

  Component* target = nullptr;
  // With a "path" the component must sit on that very object; without one, the engine is asked for
  // an object of the type.
  if (call.contains("path")) {
    std::string path = call["path"].get<std::string>();
    GameObject* object = engine_.FindObject(path);
    if (!object) {
      ReportError("no active object at \"" + path + "\"");
      return;
    }
    target = object->GetComponent(typeName);
    if (!target) {
      ReportError("\"" + path + "\" has no " + typeName);
      return;
    }
  } else {
    target = engine_.FindObjectOfType(typeName);
    if (!target) {
      ReportError("no active " + typeName + " in the loaded scenes");
      return;
    }
  }

  Value arg;
  // A null "arg" counts as missing: fine for a method that takes nothing, an error for the others.
  if (call.contains("arg") && !call["arg"].is_null()) {
    const Json& a = call["arg"];
    std::string wrong;
    switch (info->arg) {
      case ArgKind::None:
        break;  // the method takes nothing; the argument is not needed
      // 3000000000 is above INT32_MAX and gives an error.
      case ArgKind::Int: {
        // A number that does not fit is refused, never wrapped.
        int value = 0;
        std::string why;
        if (JsonNumber(a, value, why))
          arg = Value(value);
        else
          wrong = "a whole number from " + std::to_string(INT32_MIN) + " to " +
                  std::to_string(INT32_MAX);
        break;
      }
      case ArgKind::Float: {
        float value = 0;
        std::string why;
        if (JsonNumber(a, value, why))
          arg = Value(value);
        else
          wrong = "a number a float holds";
        break;
      }
      case ArgKind::Bool:
        if (a.is_boolean())
          arg = Value(a.get<bool>());
        else
          wrong = "true or false";
        break;
      // Numbers and booleans are taken as their JSON text, so 5 becomes "5" and true becomes
      // "true".
      case ArgKind::String:
        if (a.is_string())
          arg = Value(a.get<std::string>());
        else if (a.is_number() || a.is_boolean())
          arg = Value(a.dump());
        else
          wrong = "a text";
        break;
      // The path is looked up now, at call time, and the method receives a handle to the object. A
      // path that finds nothing has its own message, as the value has the right type.
      case ArgKind::Object:
        if (!a.is_string()) {
          wrong = "an object path";
        } else if (GameObject* o = engine_.FindObject(a.get<std::string>())) {
          arg = Value(Handle<GameObject>(o));
        } else {
          ReportError("no active object at \"" + a.get<std::string>() + "\" for the argument");
          return;
        }
        break;
    }
    // One message for every wrong type, as in `Door.Open takes true or false, not "yes"`.
    if (!wrong.empty()) {
      ReportError(typeName + "." + method + " takes " + wrong + ", not " + a.dump());
      return;
    }
  } else if (info->arg != ArgKind::None) {
    ReportError(typeName + "." + method + " needs an \"arg\"");
    return;
  }
  target->CallMethod(method, arg);
}

// Tests the fields in the order Check validated them; the last branch may therefore rely on
// "button" and "down".
void InputScript::ApplyPad(const Json& j) {
  int pad = j["pad"].get<int>();
  if (j.contains("connected"))
    input_.SetGamepadConnected(pad, j["connected"].get<bool>());
  else if (j.contains("axis"))
    input_.SetGamepadAxis(pad, GamepadAxisFromName(j["axis"].get<std::string>()),
                          j["value"].get<float>());
  else
    input_.SetGamepadButton(pad, GamepadButtonFromName(j["button"].get<std::string>()),
                            j["down"].get<bool>());
}

std::optional<Json> InputScript::ReadRecordingHead(const std::string& path) {
  // Only a file has a head to read first: a FIFO or a device is read once, by Load, and a
  // file too large is refused there.
  std::string error;
  std::error_code ec;
  // Failures stay silent here and give nothing, since an ordinary script without a head is no
  // error.
  if (!std::filesystem::is_regular_file(path, ec) || !CheckFile(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string raw;
  while (std::getline(in, raw)) {
    // The '\r' is among the skipped characters because lines are not trimmed here as they are in
    // Parse.
    size_t first = raw.find_first_not_of(" \t\r");
    if (first == std::string::npos || raw[first] == '#') continue;
    Json j;
    if (raw.size() > kMaxLineBytes || !ParseJson(raw, j, error)) return std::nullopt;
    // The first line that is neither blank nor a comment decides: if it has no "recording" object,
    // later lines are not searched.
    if (j.is_object() && j.contains("recording") && j["recording"].is_object())
      return j["recording"];
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pt
