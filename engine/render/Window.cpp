#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace pt {

namespace {

#ifndef __EMSCRIPTEN__
bool IsDriverLibrary(const char* path) {
  for (const char* part :
       {"/dri/", "mesa", "LLVM", "glapi", "GLdispatch", "libEGL", "libGL", "gallium"})
    if (std::strstr(path, part)) return true;
  return false;
}

// Keeps the GL driver loaded until the process ends. Drivers are loaded when the first context
// is made and unloaded with the last one; unloading loses nothing but the time to load them
// again, and leaves what the driver allocated for itself looking like our leak to leak checkers,
// which can no longer name the module it came from.
void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name && IsDriverLibrary(info->dlpi_name))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriversLoaded() {}  // a browser's WebGL is no library of ours
#endif

}  // namespace

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = options.width > 0 ? options.width : 1280;
  int height = options.height > 0 ? options.height : 720;

  // GL 3.3 core first, then GLES 3.0 (phones, some embedded drivers), or the other way round
  // when ES is asked for; the shaders build on both.
  struct Attempt {
    int profile, major, minor;
  };
  const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
  const Attempt attempts[] = {options.preferGles ? es : core, options.preferGles ? core : es};
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into our own buffers and copied here: the window needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
      break;
    }
    error = std::string("cannot create a GL context: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) return nullptr;
  error.clear();
  KeepGlDriversLoaded();
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  // Adaptive vsync where offered, else plain vsync; offscreen drivers simply ignore it.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  w->fullscreen_ = options.fullscreen;
  w->samples_ = options.msaa > 1 ? options.msaa : 0;
  return w;
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

void Window::Size(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

void Window::KeepScreenOn(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace pt
