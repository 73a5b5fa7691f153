#include "app/WebPlatform.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PersistentStorage.h"

namespace pt::app {

namespace {

struct BrowserRun {
  Engine* engine = nullptr;
  std::function<bool()> step;
  std::function<int()> finish;
  std::function<void()> resetClock;
  bool over = false;
  double lastFrameMs = 0;
};

BrowserRun* run = nullptr;

void End() {
  run->over = true;
  emscripten_cancel_main_loop();
  int status = run->finish();
  PersistentStorage::Changed();
  Log::Info("The game has ended (status " + std::to_string(status) + ")");
}

void Frame() {
  if (run->over) return;
  // The browser asks at the display's rate; the game's frame rate cap (30) is kept here, with
  // a little slack so a 60 Hz display gives every second frame.
  int fps = run->engine->GetTime().TargetFrameRate();
  double now = emscripten_get_now();
  if (fps > 0 && now - run->lastFrameMs < 1000.0 / fps - 4) return;
  run->lastFrameMs = now;
  if (!run->step()) End();
}

// The app's pause and resume reach the game through the input backend, as a phone's do.
void SendAppEvent(Uint32 type) {
  SDL_Event event = {};
  event.type = type;
  SDL_PushEvent(&event);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (run->over) return EM_FALSE;
  if (e->hidden) {
    SendAppEvent(SDL_APP_WILLENTERBACKGROUND);
    // No frame runs in a hidden tab: this one delivers the pause (the game saves what it
    // keeps on pause), then everything is written back.
    if (!run->step()) End();
    PersistentStorage::Changed();
  } else {
    run->resetClock();
    SendAppEvent(SDL_APP_DIDENTERFOREGROUND);
  }
  return EM_TRUE;
}

// The page was resized or the phone turned: the canvas takes the page's new size (SDL makes
// it that many CSS pixels at the device's pixel ratio, and the game's screen follows), and the
// safe area is read again from the page's CSS insets.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  if (run->over) return EM_FALSE;
  int width = EM_ASM_INT({ return window.innerWidth; });
  int height = EM_ASM_INT({ return window.innerHeight; });
  if (SDL_Window* window = SDL_GL_GetCurrentWindow())
    if (width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
  float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  Rect safe;
  safe.x = EM_ASM_INT({ return document.getElementById('probe').getBoundingClientRect().left; });
  safe.y = EM_ASM_INT({
    return window.innerHeight - document.getElementById('probe').getBoundingClientRect().bottom;
  });
  safe.width =
      EM_ASM_INT({ return document.getElementById('probe').getBoundingClientRect().width; });
  safe.height =
      EM_ASM_INT({ return document.getElementById('probe').getBoundingClientRect().height; });
  if (safe.width > 0 && safe.height > 0)
    run->engine->App().SetSafeArea(
        {safe.x * ratio, safe.y * ratio, safe.width * ratio, safe.height * ratio});
  return EM_TRUE;
}

}  // namespace

Engine* BrowserEngine() {
  return run ? run->engine : nullptr;
}

void RunInBrowser(Engine& engine, std::function<bool()> step, std::function<int()> finish,
                  std::function<void()> resetClock) {
  run = new BrowserRun{&engine, std::move(step), std::move(finish), std::move(resetClock)};
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibilityChange);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  // 0: on the browser's animation frames (none in a hidden tab), paced in Frame.
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}

}  // namespace pt::app

#endif  // __EMSCRIPTEN__
