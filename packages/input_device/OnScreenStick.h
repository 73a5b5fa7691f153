#pragma once
#include "packages/input_device/OnScreenControl.h"

namespace pt {

// The on-screen left stick: a round base with a knob that follows the finger. The stick's
// value is the knob's offset from the centre over `movementRange` (UI units; 0 means the
// base's radius), clamped to length 1; offsets shorter than `deadZone` of the range read 0 and
// the rest is rescaled, so a resting thumb does not creep.
class OnScreenStick : public OnScreenControl {
 public:
  float movementRange = 0;
  float deadZone = 0.1f;
  Vec4 knobColor;
  Vec4 activeColor;  // the knob while held

  OnScreenStick();
  static void Reflect(TypeBuilder<OnScreenStick>& t);

  Vec2 StickValue() const override { return value_; }
  bool IsStick() const override { return true; }
  void Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) override;

 protected:
  void OnCaught(const Vec2& screen) override;
  void OnFollowed(const Vec2& screen) override;
  void OnLet() override;

 private:
  float Range() const;
  Vec2 raw_{0};  // knob offset over the range, clamped to length 1
  Vec2 value_{0};
};

}  // namespace pt
