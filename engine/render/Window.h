#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace pt {

struct WindowOptions;

// The SDL window and its GL context (3.3 core, or GLES 3.0 where that is all there is).
// Events are pumped by the input backend, which calls back into the render system.
class Window {
 public:
  ~Window();
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);

  // Drawable size in pixels (larger than the window's size on high-DPI screens).
  void DrawableSize(int& width, int& height) const;
  // Size in screen points, as the window manager counts them.
  void Size(int& width, int& height) const;
  // Keeps the display from dimming or locking while the game runs (the sleep-timeout setting).
  static void KeepScreenOn(bool on);
  void ToggleFullscreen();
  bool IsFullscreen() const { return fullscreen_; }
  void Swap();
  bool IsGles() const { return gles_; }
  int Samples() const { return samples_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool gles_ = false;
  int samples_ = 0;
};

}  // namespace pt
