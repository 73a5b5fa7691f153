/*
 * Ties a control to the input device while it is enabled, and keeps the finger number that doubles
 * as its held state. Catch and Let change that number before they run the subclass's hook.
 */
#include "packages/input_device/OnScreenControl.h"

#include "engine/core/TypeRegistry.h"
#include "packages/input_device/InputDevice.h"

namespace pt {

namespace {
// Finds the device without creating it; with none yet, controls count as shown.
bool ControlsShown(const Engine& engine) {
  const InputDevice* device = engine.FindService<InputDevice>();
  return !device || device->TouchControls();
}
}  // namespace

void OnScreenControl::Reflect(TypeBuilder<OnScreenControl>& t) {
  t.Base<Graphic>();
}

InputDevice& OnScreenControl::Device() const {
  return InputDevice::Active(GetEngine());
}

void OnScreenControl::OnEnable() {
  Device().AddControl(this);
}

void OnScreenControl::OnDisable() {
  // RemoveControl runs before Let() clears the finger, so the device can still see that the
  // control was held.
  if (InputDevice* device = GetEngine().FindService<InputDevice>()) device->RemoveControl(this);
  Let();
}

bool OnScreenLabel::Shown() const {
  return ControlsShown(GetEngine());
}

void OnScreenLabel::Reflect(TypeBuilder<OnScreenLabel>& t) {
  t.Base<Text>();
}
PT_REGISTER_COMPONENT(OnScreenLabel);

bool OnScreenControl::Shown() const {
  return ControlsShown(GetEngine());
}

void OnScreenControl::Catch(int finger, const Vec2& screen) {
  finger_ = finger;
  OnCaught(screen);
}

void OnScreenControl::Follow(const Vec2& screen) {
  if (Held()) OnFollowed(screen);
}

void OnScreenControl::Let() {
  if (!Held()) return;
  finger_ = -1;
  OnLet();
}

}  // namespace pt
