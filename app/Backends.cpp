#include "app/Backends.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/store/PrefsService.h"

namespace pt::app {

namespace {

bool HasDisplay() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

bool Backends::Install(Engine& engine, const Options& options, std::string& error) {
  windowed_ = !options.headless;
  if (windowed_ && !HasDisplay()) {
    error =
        "no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "  Run without a window:   pawtown --headless --frames 300\n"
        "  Or render offscreen:    SDL_VIDEODRIVER=offscreen pawtown --frames 300 "
        "--screenshot shot.png";
    return false;
  }

  // The store opens first so the first scene's creation hooks can read the player's progress,
  // and so its section is in every state dump.
  engine.GetService<PrefsService>();

  auto& input = engine.GetService<Input>();
  if (windowed_) input.SetBackend(std::make_unique<SdlInputBackend>());
  if (!options.inputFile.empty()) {
    if (!engine.GetService<InputScript>().Load(options.inputFile)) {
      error = "cannot read the input script '" + options.inputFile + "'";
      return false;
    }
  }
  return true;
}

void Backends::AfterFrame(Engine& engine, const Options& options) {
  (void)engine;
  (void)options;
}

void Backends::Shutdown(Engine& engine, const Options& options) {
  (void)engine;
  (void)options;
}

}  // namespace pt::app
