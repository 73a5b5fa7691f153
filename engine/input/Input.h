#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace pt {

// A pointer press or release: mouse button 0, or a finger touching down or lifting.
struct PointerEvent {
  Vec2 position;      // pixels, y up from the bottom
  int fingerId = -1;  // -1 for the mouse
};

// What the window (owned by the renderer) lets input do to it. Set by whoever creates the
// window; either function may be empty.
struct WindowCallbacks {
  std::function<void()> toggleFullscreen;  // F11
  // The window's new size in pixels, so the screen the game sees can follow it.
  std::function<void(int width, int height)> resized;
  // The window's close button; without one the game quits.
  std::function<void()> closeRequested;
  // After the game has been told (paused and unfocused, or resumed and focused).
  std::function<void(bool focused)> focusChanged;
};

// The engine's input service: keys, pointer, touches, gamepads and named axes, fixed once a
// frame at the start of the frame. Read it anywhere through engine.GetService<Input>().
class Input : public Service, public InputState {
 public:
  explicit Input(Engine& engine);
  ~Input() override;

  Engine& GetEngine() const { return engine_; }

  // The headless backend (no devices) until another one is set.
  void SetBackend(std::unique_ptr<InputBackend> backend);
  InputBackend& Backend() const { return *backend_; }

  // Runs every frame after the backend has polled and before the edges are fixed: feeders
  // that act as devices (the input script).
  int AddFrameFeeder(std::function<void()> feeder);
  void RemoveFrameFeeder(int id);

  // Called once per press (or release) in the input phase, after the edges are fixed. Physics
  // or game code casts the ray from the main camera and tells the collider it was pressed.
  int AddPointerPressListener(std::function<void(const PointerEvent&)> listener);
  int AddPointerReleaseListener(std::function<void(const PointerEvent&)> listener);
  void RemovePointerListener(int id);

  // Whether a screen point is taken by the UI (a control or panel drawn there), so a press
  // there is the UI's and not the world's behind it. Set by the UI module; none: never.
  void SetPointerBlocker(std::function<bool(const Vec2&)> blocker) {
    blocker_ = std::move(blocker);
  }
  bool PointerBlocked(const Vec2& screenPoint) const { return blocker_ && blocker_(screenPoint); }

  void SetWindowCallbacks(WindowCallbacks callbacks) { window_ = std::move(callbacks); }
  const WindowCallbacks& GetWindowCallbacks() const { return window_; }

  // Tells the game of an application event: pause and focus hooks, or the quit request.
  // Losing the focus releases every key, button and touch first (their releases never reach
  // a window in the background). Devices and the input script both come through here.
  void SendAppEvent(AppEvent event);

  // Whether the input phase of a frame is running (events fed now belong to this frame; at
  // other times to the next one).
  bool InInputPhase() const { return inPhase_; }

  // Runs the input phase at once (the engine does this at the start of every frame).
  void RunFrame();

  // The main loop calls this between frames: while the window is out of focus (the game has
  // been sent its pause and focus-lost events) it blocks until the focus comes back or a quit
  // is asked for, so the game stands still as a phone game does in the background. True when
  // it waited (the caller should not count the wait as game time). Returns at once headless.
  bool WaitWhileUnfocused() { return backend_->WaitWhileUnfocused(*this); }

 private:
  struct Listener {
    int id;
    bool press;
    std::function<void(const PointerEvent&)> fn;
  };
  Engine& engine_;
  std::unique_ptr<InputBackend> backend_;
  std::vector<std::pair<int, std::function<void()>>> feeders_;
  std::vector<Listener> listeners_;
  WindowCallbacks window_;
  std::function<bool(const Vec2&)> blocker_;
  int nextId_ = 1;
  int hook_ = 0;
  bool inPhase_ = false;
};

}  // namespace pt
