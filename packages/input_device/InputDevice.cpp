/*
 * Merges on-screen controls, a script, the keyboard and a gamepad into one stick and a set of
 * numbered buttons with press and release edges. Poll runs in the input phase: TrackPointers first
 * matches touches to controls, then the stick is taken from a single source while each button is
 * the OR of all sources. The edges come from comparing with the previous poll. quiet_ links the
 * two steps, marking releases that must produce no up edge.
 */
#include "packages/input_device/InputDevice.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "packages/input_device/OnScreenControl.h"

namespace pt {

namespace {

struct ButtonBinding {
  Key key;
  GamepadButton pad;
};
// Buttons 1 to 4 on the keyboard and on the gamepad's face buttons.
constexpr ButtonBinding kBindings[InputDevice::kButtons] = {{Key::Space, GamepadButton::A},
                                                            {Key::J, GamepadButton::X},
                                                            {Key::K, GamepadButton::Y},
                                                            {Key::L, GamepadButton::B}};

float Clamp1(float v) {
  return std::clamp(v, -1.0f, 1.0f);
}

Vec2 Shorten(Vec2 v) {
  float length = glm::length(v);
  return length > 1 ? v / length : v;
}

}  // namespace

InputDevice::InputDevice(Engine& engine) : engine_(engine) {
  // The engine's input and the script come first, so their phase work is done when this
  // device reads them; the UI system provides the hit test.
  engine_.GetService<Input>();
  InputScript& script = engine_.GetService<InputScript>();
  engine_.GetService<UISystem>();
  hook_ = engine_.AddPhaseHook(Phase::Input, [this] { Poll(); });
  // The handlers and the hook capture this, so the destructor has to remove them.
  script.SetHandler("stick", [this](const nlohmann::json& line) {
    const auto& s = line["stick"];
    SetScriptStick(Vec2(s[0].get<float>(), s[1].get<float>()));
  });
  script.SetHandler("button", [this](const nlohmann::json& line) {
    SetScriptButton(line["button"].get<int>(), line["down"].get<bool>());
  });
}

InputDevice::~InputDevice() {
  engine_.RemovePhaseHook(hook_);
  if (InputScript* script = engine_.FindService<InputScript>()) {
    script->RemoveHandler("stick");
    script->RemoveHandler("button");
  }
}

InputDevice& InputDevice::Active(Engine& engine) {
  return engine.GetService<InputDevice>();
}

InputDevice& InputDevice::Active() {
  return Active(Engine::Current());
}

bool InputDevice::Valid(int button) const {
  if (button >= 1 && button <= kButtons) return true;
  // Only the first bad number is logged, as the getters may be called every frame.
  if (!reportedBadButton_) {
    reportedBadButton_ = true;
    Log::Error("InputDevice: there is no action button " + std::to_string(button) +
               " (buttons are 1 to 4)");
  }
  return false;
}

bool InputDevice::GetButton(int button) const {
  return Valid(button) && buttons_[button - 1].held;
}
bool InputDevice::GetButtonDown(int button) const {
  return Valid(button) && buttons_[button - 1].down;
}
bool InputDevice::GetButtonUp(int button) const {
  return Valid(button) && buttons_[button - 1].up;
}

void InputDevice::SetTouchControls(bool on) {
  if (touchControls_ == on) return;
  touchControls_ = on;
  if (on) return;
  // Off: everything lets go at once and quietly.
  for (auto& c : controls_)
    if (OnScreenControl* control = c.Get()) control->Let();
  stick_ = Vec2(0);
  // held goes too, so a key still down when the controls come back on counts as a new press.
  buttons_ = {};
}

void InputDevice::SetScriptStick(const Vec2& stick) {
  // Stays in force until set again; a script hands the stick back by setting it to zero.
  scriptStick_ = Vec2(Clamp1(stick.x), Clamp1(stick.y));
}

void InputDevice::SetScriptButton(int button, bool down) {
  if (Valid(button)) scriptButtons_[button - 1] = down;
}

void InputDevice::AddControl(OnScreenControl* control) {
  for (auto& c : controls_)
    if (c.Get() == control) return;
  controls_.emplace_back(control);
}

void InputDevice::LetQuietly(OnScreenControl& control) {
  if (!control.Held()) return;
  int n = control.ButtonNumber();
  if (!control.IsStick() && n >= 1 && n <= kButtons) quiet_[n - 1] = true;
  control.Let();
}

void InputDevice::RemoveControl(OnScreenControl* control) {
  if (control) LetQuietly(*control);
  std::erase_if(controls_,
                [control](const Handle<OnScreenControl>& c) { return !c || c.Get() == control; });
}

bool InputDevice::Usable(const OnScreenControl& control) const {
  return touchControls_ && control.IsActiveAndEnabled();
}

OnScreenControl* InputDevice::ControlAt(const Vec2& screen) const {
  // The topmost UI under the finger decides: a pop-up over the stick takes the touch.
  Graphic* hit = engine_.GetService<UISystem>().RaycastTop(screen);
  // Climbs from the hit graphic to its parents, so a touch on an icon or label inside a control
  // counts. The nearest control decides even when disabled; the climb does not go past it.
  for (GameObject* o = hit ? &hit->GetGameObject() : nullptr; o;) {
    if (OnScreenControl* control = o->GetComponent<OnScreenControl>())
      return control->IsActiveAndEnabled() ? control : nullptr;
    Transform* parent = o->GetTransform().Parent();
    o = parent ? &parent->GetGameObject() : nullptr;
  }
  return nullptr;
}

// The order matters: dead handles go first, then hidden controls and lost fingers let go, so a
// control freed this way can be caught by a new touch in the same frame.
void InputDevice::TrackPointers() {
  std::erase_if(controls_, [](const Handle<OnScreenControl>& c) { return !c; });
  // A control hidden or switched off under a finger lets go quietly: no release edge, so an
  // action bound to a release does not fire for a press the player never finished.
  for (auto& c : controls_)
    if (OnScreenControl* control = c.Get(); control && !Usable(*control)) LetQuietly(*control);
  if (!touchControls_) return;

  const Input& input = engine_.GetService<Input>();
  auto holder = [this](int finger) -> OnScreenControl* {
    for (auto& c : controls_)
      if (OnScreenControl* control = c.Get(); control && control->Finger() == finger)
        return control;
    return nullptr;
  };
  // Fingers that are gone (cancelled by a focus loss, or lifted unseen) let go first.
  for (auto& c : controls_) {
    OnScreenControl* control = c.Get();
    if (!control || !control->Held()) continue;
    bool present = false;
    for (const Touch& t : input.Touches()) present = present || t.fingerId == control->Finger();
    if (!present) control->Let();
  }
  for (const Touch& t : input.Touches()) {
    OnScreenControl* held = holder(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger id that begins again while still holding a control starts a new touch, so the
        // old hold is dropped.
        if (held) held->Let();
        if (OnScreenControl* control = ControlAt(t.position); control && !control->Held())
          control->Catch(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (held) held->Follow(t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (held) held->Let();
        break;
    }
  }
}

Vec2 InputDevice::KeyStick() const {
  const Input& input = engine_.GetService<Input>();
  // Opposite keys cancel to 0, and both keys of one direction count once.
  auto axis = [&](Key negA, Key negB, Key posA, Key posB) {
    float v = 0;
    if (input.GetKey(negA) || input.GetKey(negB)) v -= 1;
    if (input.GetKey(posA) || input.GetKey(posB)) v += 1;
    return v;
  };
  // Diagonal keys give a unit stick, as a thumb pushed to the corner would.
  return Shorten(
      Vec2(axis(Key::A, Key::Left, Key::D, Key::Right), axis(Key::S, Key::Down, Key::W, Key::Up)));
}

void InputDevice::Poll() {
  TrackPointers();
  // With the controls off, keys, gamepad and script are ignored too, and the values cleared by
  // SetTouchControls stay.
  if (!touchControls_) return;
  const Input& input = engine_.GetService<Input>();

  // The stick: a thumb on the screen, else the script, else the gamepad, else the keys.
  Vec2 stick(0);
  // Kept apart from the value, because a thumb resting at the centre gives zero and must still
  // outrank the other sources.
  bool thumb = false;
  for (auto& c : controls_)
    if (OnScreenControl* control = c.Get(); control && control->Held() && control->IsStick()) {
      stick = control->StickValue();
      thumb = true;
      break;
    }
  if (!thumb) {
    Vec2 pad(input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical"));
    Vec2 keys = KeyStick();
    // Pressed keys outrank a connected gamepad, which is used only while the keys add up to zero.
    if (scriptStick_ != Vec2(0))
      stick = scriptStick_;
    else if (input.GamepadConnected(0) && keys == Vec2(0))
      stick = pad;
    else
      stick = keys;
  }
  // Each axis is limited first, then the length: (1, 1) becomes about (0.71, 0.71), while (0.3,
  // 0.4) is unchanged.
  stick_ = Shorten(Vec2(Clamp1(stick.x), Clamp1(stick.y)));

  std::array<bool, kButtons> held = scriptButtons_;
  for (auto& c : controls_)
    if (OnScreenControl* control = c.Get(); control && control->Held() && !control->IsStick()) {
      int n = control->ButtonNumber();
      if (n >= 1 && n <= kButtons) held[n - 1] = true;
    }
  for (int i = 0; i < kButtons; ++i) {
    // All sources are joined before the edges are worked out, so passing a press from a key to the
    // gamepad without a gap raises no edge.
    held[i] =
        held[i] || input.GetKey(kBindings[i].key) || input.GetGamepadButton(0, kBindings[i].pad);
    ButtonState& b = buttons_[i];
    // Both edges compare with the last poll's held, so held is updated last. A button kept down
    // gives down for one poll only.
    b.down = held[i] && !b.held;
    b.up = !held[i] && b.held && !quiet_[i];
    b.held = held[i];
  }
  // A mark lasts for one poll; left set, it would swallow a later real release.
  quiet_ = {};
}

}  // namespace pt
