#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Backends.h"
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"

#if defined(__ANDROID__)
// SDL's activity calls the game's main, renamed SDL_main by this header, on its own thread.
#include <SDL_main.h>
#endif

namespace {

int Fail(const std::string& message, int status = 2) {
  std::fprintf(stderr, "pawtown: %s\n", message.c_str());
  return status;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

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
  if (!options.inputFile.empty()) {
    std::ifstream probe(options.inputFile);
    if (!probe) return Fail("cannot read the input script '" + options.inputFile + "'");
  }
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
  Engine engine(config);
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
  if (!engine.Scenes().LoadSceneNow(first))
    return Fail("the scene '" + first + "' cannot be loaded");

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!engine.App().QuitRequested() &&
         (options.frames < 0 || engine.GetTime().FrameCount() < options.frames)) {
    auto now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Frame(delta);
    backends.AfterFrame(engine, options);
    // Out of focus the game stands still, as a phone game does in the background; the time
    // spent waiting is not game time.
    if (backends.Windowed() && engine.GetService<Input>().WaitWhileUnfocused()) {
      last = Clock::now();
      continue;
    }
    int fps = engine.GetTime().TargetFrameRate();
    if (backends.Windowed() && fps > 0) {
      auto next = now + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }
  }
  engine.SendQuit();
  backends.Shutdown(engine, options);
  if (!options.stateOut.empty() &&
      !WriteFileAtomically(options.stateOut, DumpState(engine).dump(1) + "\n"))
    return Fail("cannot write the state dump '" + options.stateOut + "'", 1);
  return 0;
}
