#pragma once
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pt {

class OnScreenControl;

// The player's controller: a left stick and action buttons 1 to 4. One device per engine,
// reached through InputDevice::Active(). It is driven at once by
//   - the on-screen stick and buttons (fingers, or the mouse standing in for one),
//   - the keyboard: W A S D or the arrow keys for the stick; Space, J, K, L for buttons 1-4,
//   - the first gamepad: left stick; A, X, Y, B for buttons 1-4,
//   - the input script's "stick" and "button" lines.
// Everything is read once a frame in the input phase, right after the engine's input, so the
// stick and the pressed and released edges hold still for the whole frame, physics steps
// included.
//
// The on-screen controls can be switched off: they are hidden, and the device reads a centred
// stick and no buttons from every source until they are switched on again. Switching off lets
// go of held buttons without a release edge, so an action bound to a release does not fire.
class InputDevice : public Service {
 public:
  static constexpr int kButtons = 4;

  explicit InputDevice(Engine& engine);
  ~InputDevice() override;

  // The engine's device (created on first use), or that of the current engine.
  static InputDevice& Active(Engine& engine);
  static InputDevice& Active();

  // Stick in -1..1 on each axis (x right, y forward), never longer than 1.
  Vec2 LeftStick() const { return stick_; }
  // Action buttons 1 to 4: held, pressed this frame, released this frame. Other numbers are
  // reported once and read false.
  bool GetButton(int button) const;
  bool GetButtonDown(int button) const;
  bool GetButtonUp(int button) const;

  // The on-screen controls on or off (on at start).
  void SetTouchControls(bool on);
  bool TouchControls() const { return touchControls_; }

  // What the input script holds, as its "stick" and "button" lines set it.
  void SetScriptStick(const Vec2& stick);
  void SetScriptButton(int button, bool down);

  // On-screen controls announce themselves while enabled; one that goes while held lets go
  // without a release edge.
  void AddControl(OnScreenControl* control);
  void RemoveControl(OnScreenControl* control);

  // Reads every source and fixes this frame's state (the input phase calls this).
  void Poll();

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
  };
  bool Valid(int button) const;
  void LetQuietly(OnScreenControl& control);
  void TrackPointers();
  OnScreenControl* ControlAt(const Vec2& screen) const;
  bool Usable(const OnScreenControl& control) const;
  Vec2 KeyStick() const;

  Engine& engine_;
  int hook_ = 0;
  bool touchControls_ = true;
  mutable bool reportedBadButton_ = false;
  Vec2 stick_{0};
  std::array<ButtonState, kButtons> buttons_{};
  Vec2 scriptStick_{0};
  std::array<bool, kButtons> scriptButtons_{};
  std::array<bool, kButtons> quiet_{};  // let go without a release edge
  std::vector<Handle<OnScreenControl>> controls_;
};

}  // namespace pt
