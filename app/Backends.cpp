#include "app/Backends.h"

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PrefsService.h"
#include "engine/ui/EventSystem.h"
#include "packages/ad_networks/AdNetworks.h"
#include "packages/input_device/InputDevice.h"

namespace pt::app {

namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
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
  auto& render = engine.GetService<RenderSystem>();
  if (windowed_) {
    WindowOptions window;
    window.title = engine.GetSettings().ProductName();
    window.width = options.screenWidth;
    window.height = options.screenHeight;
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    window.preferGles = true;  // phones and browsers have OpenGL ES 3.0 (WebGL 2) only
#endif
    if (!render.OpenWindow(window, error)) {
      error = "cannot open the game's window: " + error;
      return false;
    }
  }

  auto& audio = engine.GetService<AudioSystem>();
  if (windowed_) {
    std::string why;
    if (!audio.OpenDevice(why)) Log::Warning("No sound device, playing silently: " + why);
  }
  if (!options.audioOut.empty() && !audio.StartCapture(options.audioOut, error)) {
    error = "cannot write the sound file '" + options.audioOut + "': " + error;
    return false;
  }

  // The UI's event routing and the player's controller exist before the input script loads
  // (after this), so that its first "click", "stick" and "button" lines find their handlers.
  engine.GetService<EventSystem>();
  // The ad networks are up from the start, so every dump has their section.
  engine.GetService<ads::AdNetworks>();
  InputDevice::Active(engine);
  return true;
}

void Backends::TakeScreenshot(Engine& engine, const Options& options) {
  screenshotTaken_ = true;
  std::string error;
  if (engine.GetService<RenderSystem>().SaveScreenshot(options.screenshot, error)) {
    Log::Info("Screenshot of frame " + std::to_string(engine.GetTime().FrameCount()) +
              " written to " + options.screenshot);
  } else {
    Log::Error("Cannot write the screenshot '" + options.screenshot + "': " + error);
    failedFiles_ = true;
  }
}

void Backends::AfterFrame(Engine& engine, const Options& options) {
  if (!options.screenshot.empty() && !screenshotTaken_ && options.screenshotFrame >= 0 &&
      engine.GetTime().FrameCount() >= options.screenshotFrame)
    TakeScreenshot(engine, options);
}

bool Backends::Shutdown(Engine& engine, const Options& options) {
  // Without a frame number the screenshot is of the last frame drawn.
  if (!options.screenshot.empty() && !screenshotTaken_) TakeScreenshot(engine, options);
  auto& audio = engine.GetService<AudioSystem>();
  if (audio.Capturing()) {
    std::string error;
    if (!audio.FinishCapture(error)) {
      Log::Error("Cannot finish the sound file '" + options.audioOut + "': " + error);
      failedFiles_ = true;
    }
  }
  return !failedFiles_;
}

}  // namespace pt::app
