/*
 * Merges an attached device with the keys and the first gamepad. Both queries ask the device first
 * and go on to the engine's input when it reports nothing, so attaching one does not switch the
 * others off.
 */
#include "game/player/DogInput.h"

#include "engine/input/Input.h"

namespace {

struct ButtonKeys {
  pt::Key key;
  pt::GamepadButton pad;
};
constexpr ButtonKeys kButtons[4] = {{pt::Key::Space, pt::GamepadButton::A},
                                    {pt::Key::F, pt::GamepadButton::X},
                                    {pt::Key::R, pt::GamepadButton::Y},
                                    {pt::Key::E, pt::GamepadButton::B}};

}  // namespace

pt::Vec2 DogInput::Stick() const {
  if (deviceStick_) {
    const pt::Vec2 s = deviceStick_();
    if (s.x != 0 || s.y != 0) return glm::clamp(s, pt::Vec2(-1), pt::Vec2(1));
  }
  const auto& input = engine_.GetService<pt::Input>();
  pt::Vec2 s(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
  // Diagonal keys would otherwise run faster than the stick can.
  if (glm::length(s) > 1.0f) s = glm::normalize(s);
  return s;
}

bool DogInput::ButtonUp(int button) const {
  if (button < 1 || button > 4) return false;
  if (deviceButtonUp_ && deviceButtonUp_(button)) return true;
  const auto& input = engine_.GetService<pt::Input>();
  // Buttons count from 1 and the table from 0, so button 2 reads entry 1.
  const ButtonKeys& b = kButtons[button - 1];
  return input.GetKeyUp(b.key) || input.GetGamepadButtonUp(0, b.pad);
}

void DogInput::SetDevice(std::function<pt::Vec2()> stick, std::function<bool(int)> buttonUp) {
  deviceStick_ = std::move(stick);
  deviceButtonUp_ = std::move(buttonUp);
}

void DogInput::SetOnScreenControls(bool shown) {
  // Stored first, so a listener that asks OnScreenControls gets the new value.
  onScreen_ = shown;
  if (controls_) controls_(shown);
}
