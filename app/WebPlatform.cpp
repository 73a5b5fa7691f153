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
  if (!run->over && !run->step()) End();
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
    Frame();
    PersistentStorage::Changed();
  } else {
    run->resetClock();
    SendAppEvent(SDL_APP_DIDENTERFOREGROUND);
  }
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
  // 0: at the display's rate; the engine's frame rate cap is kept by its own clock.
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}

}  // namespace pt::app

#endif  // __EMSCRIPTEN__
