#pragma once
#include <functional>

#include "engine/core/Engine.h"

// The dog's controls: the left stick and the releases of action buttons 1 to 4 (jump, bite,
// bark, drive). An attached device (the on-screen stick and buttons) comes first; the keys and
// the first gamepad always work as well:
//   stick: W A S D, the arrow keys or the gamepad's left stick
//   1 jump: Space or gamepad A   2 bite: F or gamepad X
//   3 bark: R or gamepad Y       4 drive: E or gamepad B
class DogInput : public pt::Service {
 public:
  explicit DogInput(pt::Engine& engine) : engine_(engine) {}

  // Stick in -1..1 (x right, y forward).
  pt::Vec2 Stick() const;
  // The button was let go this frame.
  bool ButtonUp(int button) const;

  // Attaches a device; empty functions detach it.
  void SetDevice(std::function<pt::Vec2()> stick, std::function<bool(int)> buttonUp);
  bool HasDevice() const { return static_cast<bool>(deviceStick_); }

  // Whether the on-screen stick and buttons are shown; the device hears every change.
  bool OnScreenControls() const { return onScreen_; }
  void SetOnScreenControls(bool shown);
  void SetControlsListener(std::function<void(bool)> listener) { controls_ = std::move(listener); }

 private:
  pt::Engine& engine_;
  std::function<pt::Vec2()> deviceStick_;
  std::function<bool(int)> deviceButtonUp_;
  std::function<void(bool)> controls_;
  bool onScreen_ = true;
};
