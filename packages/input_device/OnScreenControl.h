#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace pt {

class InputDevice;

// Base of the on-screen stick and buttons: a UI graphic that a finger (or the mouse) holds.
// The input device hit-tests new touches against the UI and hands each control the finger it
// caught; the control then follows that finger until it lifts, wherever it goes. Hidden while
// the device's on-screen controls are off.
class OnScreenControl : public Graphic {
 public:
  static void Reflect(TypeBuilder<OnScreenControl>& t);

  void OnEnable() override;
  void OnDisable() override;
  bool Shown() const override;

  // The finger this control follows, -1 for none.
  int Finger() const { return finger_; }
  bool Held() const { return finger_ >= 0; }

  // Called by the device: a finger came down on the control, moved, or lifted (or the control
  // became unusable).
  void Catch(int finger, const Vec2& screen);
  void Follow(const Vec2& screen);
  void Let();

  // What the control gives the device while held.
  virtual Vec2 StickValue() const { return Vec2(0); }
  virtual int ButtonNumber() const { return 0; }
  virtual bool IsStick() const { return false; }

 protected:
  virtual void OnCaught(const Vec2& /*screen*/) {}
  virtual void OnFollowed(const Vec2& /*screen*/) {}
  virtual void OnLet() {}
  InputDevice& Device() const;

 private:
  int finger_ = -1;
};

// A label (or any text) of the on-screen controls: hidden with them.
class OnScreenLabel : public Text {
 public:
  static void Reflect(TypeBuilder<OnScreenLabel>& t);
  bool Shown() const override;
};

}  // namespace pt
