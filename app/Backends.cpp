#include "app/Backends.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace pt::app {

bool Backends::Install(Engine& engine, const Options& options, std::string& error) {
  (void)engine;
  windowed_ = !options.headless;
  if (windowed_) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(driver && *driver) && !(x11 && *x11) && !(wayland && *wayland)) {
      error =
          "no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
          "  Run without a window:   pawtown --headless --frames 300\n"
          "  Or render offscreen:    SDL_VIDEODRIVER=offscreen pawtown --frames 300 "
          "--screenshot shot.png";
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
