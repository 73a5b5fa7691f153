/*
 * Carries a run's starting conditions between a recording's head and the options and saved values
 * of a new run. ReadHead comes first: it fills in the options and may choose the data folder, so
 * it has to run before either is put to use. It keeps the head in head_, from which Begin loads
 * the saved values into the store. Begin then starts a new recording when one is asked for, and
 * End closes it.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/store/PrefsService.h"

namespace pt::app {
namespace {

using Json = nlohmann::json;

std::string DateText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// A flag counts as given even when its value equals the default: "--seed 1" keeps seed 1 whatever
// the recording says.
bool Given(const Options& options, const char* flag) {
  return options.given.count(flag) > 0;
}

}  // namespace

bool Recording::ReadHead(Options& options, std::string& error) {
  if (options.inputFile.empty()) return true;
  head_ = InputScript::ReadRecordingHead(options.inputFile);
  if (!head_) return true;
  const Json& h = *head_;
  std::string bad;
  auto fail = [&](const std::string& what) {
    error = "the recording '" + options.inputFile + "' has a bad head: " + what;
    return false;
  };
  // h is const, and operator[] on a const json must not be used with a missing key, so contains()
  // has to come first here and below.
  if (!Given(options, "--seed") && h.contains("seed")) {
    if (!h["seed"].is_number_unsigned()) return fail("\"seed\" must be a whole number");
    options.seed = h["seed"].get<uint64_t>();
  }
  if (!Given(options, "--now") && h.contains("now")) {
    DateTime t;
    if (!h["now"].is_string() || !DateTime::Parse(h["now"].get<std::string>(), t))
      return fail("\"now\" must be \"YYYY-MM-DD HH:MM:SS\"");
    options.now = t;
  }
  if (!Given(options, "--screen") && h.contains("screen")) {
    const Json& s = h["screen"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
        s[0].get<int>() < 1 || s[1].get<int>() < 1 || s[0].get<int>() > 16384 ||
        s[1].get<int>() > 16384)
      return fail("\"screen\" must be [width, height]");
    options.screenWidth = s[0].get<int>();
    options.screenHeight = s[1].get<int>();
  }
  if (!Given(options, "--safe-area") && h.contains("safeArea")) {
    const Json& a = h["safeArea"];
    if (!a.is_array() || a.size() != 4 ||
        !std::all_of(a.begin(), a.end(), [](const Json& v) { return v.is_number(); }))
      return fail("\"safeArea\" must be [x, y, width, height]");
    options.safeArea =
        Rect{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
  }
  if (!Given(options, "--scene") && h.contains("scene")) {
    if (!h["scene"].is_string()) return fail("\"scene\" must be a scene name");
    options.scene = h["scene"].get<std::string>();
  }
  if (!Given(options, "--ads") && h.contains("ads")) {
    if (!h["ads"].is_string()) return fail("\"ads\" must be a preset name");
    options.ads = h["ads"].get<std::string>();
  }
  // The command line replaces the recorded list as a whole: with "a=1" recorded and "--setting
  // b=2" given, only b=2 is applied.
  if (!Given(options, "--setting") && h.contains("settings")) {
    const Json& s = h["settings"];
    if (!s.is_array() ||
        !std::all_of(s.begin(), s.end(), [](const Json& v) { return v.is_string(); }))
      return fail("\"settings\" must be a list of PATH=VALUE texts");
    options.settings = s.get<std::vector<std::string>>();
  }
  if (h.contains("prefs") && !h["prefs"].is_object())
    return fail("\"prefs\" must be an object of saved values");

  if (options.dataDir.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pawtown-replay-XXXXXX").string();
    // mkdtemp writes the new folder's name over the six X's in place, so pattern holds the real
    // path afterwards. tempData_ stays empty when the player chose the folder.
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a temporary data folder for the replay";
      return false;
    }
    tempData_ = options.dataDir = pattern;
  } else if (std::filesystem::exists(std::filesystem::path(options.dataDir) / "prefs.db")) {
    // Begin sets the recorded values but clears nothing, so other keys in an existing prefs.db
    // would carry over into the replay.
    error = "the data folder '" + options.dataDir +
            "' holds a saved game; a replay starts from the recorded one, so give an empty "
            "folder (or no --data-dir: a temporary one is used)";
    return false;
  }
  return true;
}

bool Recording::Begin(Engine& engine, const Options& options, const std::string& firstScene,
                      std::string& error) {
  PrefsStore& store = engine.GetService<PrefsService>().Store();
  if (head_ && head_->contains("prefs")) {
    for (const auto& [key, entry] : (*head_)["prefs"].items()) {
      // An entry that is not an object, or whose value does not fit its type, ends in the warning
      // below while the others still load: type "int" with 2.5 is left out, type "float" with 3 is
      // read.
      const Json& value = entry.is_object() ? entry.value("value", Json()) : Json();
      std::string type = entry.is_object() ? entry.value("type", "") : "";
      if (type == "int" && value.is_number_integer())
        store.SetInt(key, value.get<int>());
      else if (type == "float" && value.is_number())
        store.SetFloat(key, value.get<float>());
      else if (type == "string" && value.is_string())
        store.SetString(key, value.get<std::string>());
      else
        Log::Warning("Replay: the recorded saved value '" + key + "' cannot be read; left out");
    }
  }
  if (options.record.empty()) return true;

  // Without --now a recorded session still needs a fixed start, or the replay would see a
  // different clock: the start is this second.
  DateTime now;
  if (options.now) {
    now = *options.now;
  } else {
    WallClock real;
    real.UseRealTime();
    now = real.Now(0);
    // The head holds whole seconds, so the fraction is dropped from this run's clock too; a start
    // at 12:00:00.700 here would put the replay 700 ms behind.
    now.millisecond = 0;
  }
  engine.Clock().SetFixedStart(now);
  // Built after the replayed values went into the store, so recording a replay puts them in the
  // new head. The screen's inner list starts with a number and becomes a JSON array, as ReadHead
  // expects, while the pairs that start with a string make an object.
  Json head = {
      {"version", 1},         {"seed", options.seed},
      {"now", DateText(now)}, {"screen", {engine.App().ScreenWidth(), engine.App().ScreenHeight()}},
      {"scene", firstScene},  {"prefs", engine.GetService<PrefsService>().StateSection()}};
  if (options.safeArea) {
    const Rect& a = *options.safeArea;
    head["safeArea"] = {a.x, a.y, a.width, a.height};
  }
  if (!options.ads.empty()) head["ads"] = options.ads;
  if (!options.settings.empty()) head["settings"] = options.settings;
  if (!engine.GetService<InputRecorder>().Start(options.record, head, error)) return false;
  Log::Info("Recording the session to " + options.record);
  return true;
}

void Recording::End(Engine& engine) {
  if (InputRecorder* recorder = engine.FindService<InputRecorder>()) recorder->Finish();
}

}  // namespace pt::app
