#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Backends.h"
#include "app/CommandLine.h"
#include "app/Recording.h"
#include "app/SettingOverrides.h"
#include "app/WebPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#if defined(__ANDROID__)
// SDL's activity calls the game's main, renamed SDL_main by this header, on its own thread.
#include <SDL_main.h>
#endif

namespace {

int Fail(const std::string& message, int status = 2) {
  std::fprintf(stderr, "pawtown: %s\n", message.c_str());
  return status;
}

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) {
  stopSignal = 1;
}

// SIGTERM and SIGINT quit the game as its own quit does (quit hooks, saves, exit 0). A second
// signal ends it at once (the handler is reset after the first). Windowed runs leave this to
// SDL, which turns them into the window system's quit event.
void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Removes a folder when it goes out of scope (after the engine that used it).
struct FolderRemover {
  std::string path;
  ~FolderRemover() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace pt;
  app::Options options;
  std::string error;
  if (!app::ParseCommandLine(argc, argv, options, error))
    return Fail(error + "\n" + app::UsageText());
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  for (const std::string* out : {&options.stateOut, &options.screenshot, &options.audioOut})
    if (!out->empty() && !CheckOutputTarget(*out, error)) return Fail(error);
  if (!options.inputFile.empty() && !InputScript::CheckFile(options.inputFile, error))
    return Fail("cannot use the input script '" + options.inputFile + "': it " + error);
  if (!options.record.empty() && !options.inputFile.empty()) {
    std::error_code same;
    if (std::filesystem::equivalent(options.record, options.inputFile, same))
      return Fail("--record and --input name the same file '" + options.record + "'");
  }
  app::Recording recording;
  if (!recording.ReadHead(options, error)) return Fail(error);
  FolderRemover replayFolder{recording.TemporaryDataFolder()};
  if (options.headless) CatchStopSignals();
  std::string dataDir = options.dataDir.empty() ? app::DefaultDataFolder() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !std::filesystem::is_directory(dataDir))
    return Fail("cannot use the data folder '" + dataDir + "': " + ec.message());

  EngineConfig config;
  config.headless = options.headless;
  config.dataPath = dataDir;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.exactFrames = recording.ExactFrames(options);
  Engine engine(config);
  if (!options.ads.empty() || !options.settings.empty()) {
    nlohmann::json settings = engine.GetSettings().Raw();
    if (!app::ApplySettingOverrides(settings, options.ads, options.settings, error))
      return Fail(error);
    engine.GetSettings().LoadFromJson(settings);
  }
  if (options.safeArea) engine.App().SetSafeArea(*options.safeArea);
  if (options.now) engine.Clock().SetFixedStart(*options.now);

  std::string first = options.scene;
  if (first.empty()) {
    if (engine.GetSettings().Scenes().empty()) return Fail("the build scene list is empty");
    first = engine.GetSettings().Scenes()[0].name;
  }
  if (!engine.Scenes().SceneExists(first)) {
    std::string known;
    for (const auto& s : engine.GetSettings().Scenes())
      known += (known.empty() ? "" : ", ") + s.name;
    return Fail("no scene named '" + first + "' (scenes: " + known + ")");
  }

  app::Backends backends;
  if (!backends.Install(engine, options, error)) return Fail(error, 1);
  if (!options.inputFile.empty() &&
      !engine.GetService<InputScript>().Load(options.inputFile, error))
    return Fail("cannot use the input script '" + options.inputFile + "': it " + error);
  if (!recording.Begin(engine, options, first, error)) return Fail(error, 1);
  if (!engine.Scenes().LoadSceneNow(first))
    return Fail("the scene '" + first + "' cannot be loaded");

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto& input = engine.GetService<Input>();
  // One frame of the run; false once the run is over.
  auto step = [&]() {
    if (stopSignal && !engine.App().QuitRequested()) {
      Log::Info("Stop signal: quitting");
      input.SendAppEvent(AppEvent::Quit);
    }
    if (engine.App().QuitRequested() ||
        (options.frames >= 0 && engine.GetTime().FrameCount() >= options.frames))
      return false;
    auto now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Frame(delta);
    backends.AfterFrame(engine, options);
    const int64_t frame = engine.GetTime().FrameCount();
    if (std::find(options.stateAt.begin(), options.stateAt.end(), frame) != options.stateAt.end() &&
        !WriteOutputFile(app::StateAtFile(options.stateOut, frame),
                         DumpState(engine).dump(1) + "\n", error))
      Log::Error("Cannot write the state dump of frame " + std::to_string(frame) + ": " + error);
#ifndef __EMSCRIPTEN__  // the browser paces frames and stops them in a hidden tab
    // Out of focus the game stands still, as a phone game does in the background; the time
    // spent waiting is not game time.
    if (backends.Windowed() && input.WaitWhileUnfocused()) {
      last = Clock::now();
      return true;
    }
    int fps = engine.GetTime().TargetFrameRate();
    if (backends.Windowed() && fps > 0) {
      auto next = now + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }
#endif
    return true;
  };
  auto finish = [&]() {
    engine.SendQuit();
    recording.End(engine);
    bool filesWritten = backends.Shutdown(engine, options);
    if (!options.stateOut.empty() &&
        !WriteOutputFile(options.stateOut, DumpState(engine).dump(1) + "\n", error))
      return Fail("cannot write the state dump: " + error, 1);
    return filesWritten ? 0 : 1;
  };
#ifdef __EMSCRIPTEN__
  // The browser calls the frame from its own loop; this does not return, and everything
  // above stays alive for the frames.
  app::RunInBrowser(engine, step, finish, [&last] { last = Clock::now(); });
#endif
  while (step()) {
  }
  return finish();
}
