/*
 * Collects raw input events and turns them into a steady picture of one frame. Buttons and touches
 * wait in queues, while the mouse position, the scroll sum and the pad axes are stored as they
 * arrive. Commit, once a frame, clears the old edges, applies the queues in order and updates the
 * pointer and the smoothed axes; the button, touch and pointer queries then read that result.
 * Mouse and touch stand in for each other: without a touch screen the left button makes a touch,
 * and fingers drive pointer button 0. An observer, when set, hears of events as they are fed.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace pt {
namespace {

bool IsOver(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Moves a key axis toward its target, with one speed for pressing and another for letting go. At
// 0.6 with a target of -1 the value is set to 0 first and moves toward -1 in the same step.
float Smooth(float value, float target, float dt) {
  if (target != 0.0f) {
    // Pressing the opposite way starts from zero at once instead of gliding through it.
    if (value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
    return math::MoveTowards(value, target, InputState::kAxisSensitivity * dt);
  }
  return math::MoveTowards(value, 0.0f, InputState::kAxisGravity * dt);
}

// Compares sizes but keeps the sign: 0.5 and -0.8 give -0.8. On a tie the first argument wins, so
// 1 and -1 give 1.
float Larger(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

// Indexed by the enum's value, so the names must stand in the enum's order. Scripts and recordings
// use them, so renaming one makes existing files unreadable.
const char* const kAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                  "RightY", "LeftTrigger", "RightTrigger"};
const char* const kPadButtonNames[] = {"A",
                                       "B",
                                       "X",
                                       "Y",
                                       "Back",
                                       "Guide",
                                       "Start",
                                       "LeftStick",
                                       "RightStick",
                                       "LeftShoulder",
                                       "RightShoulder",
                                       "DpadUp",
                                       "DpadDown",
                                       "DpadLeft",
                                       "DpadRight"};
// These catch a missing name, not two names in the wrong order.
static_assert(std::size(kAxisNames) == static_cast<size_t>(GamepadAxis::Count));
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(GamepadButton::Count));

}  // namespace

const char* GamepadAxisName(GamepadAxis axis) {
  int i = static_cast<int>(axis);
  return i >= 0 && i < static_cast<int>(GamepadAxis::Count) ? kAxisNames[i] : "";
}

// Count stands for "not found", so callers must test for it before using the result as an index.
GamepadAxis GamepadAxisFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
    if (name == kAxisNames[i]) return static_cast<GamepadAxis>(i);
  return GamepadAxis::Count;
}

const char* GamepadButtonName(GamepadButton button) {
  int i = static_cast<int>(button);
  return i >= 0 && i < static_cast<int>(GamepadButton::Count) ? kPadButtonNames[i] : "";
}

GamepadButton GamepadButtonFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    if (name == kPadButtonNames[i]) return static_cast<GamepadButton>(i);
  return GamepadButton::Count;
}

// Indexes without a range check, so the phase must be a real enum value.
const char* TouchPhaseName(TouchPhase phase) {
  static const char* const names[] = {"began", "moved", "stationary", "ended", "cancelled"};
  return names[static_cast<int>(phase)];
}

bool TouchPhaseFromName(std::string_view name, TouchPhase& out) {
  // The loop relies on Canceled being the last phase. `out` is left alone when no name matches.
  for (int i = 0; i <= static_cast<int>(TouchPhase::Canceled); ++i)
    if (name == TouchPhaseName(static_cast<TouchPhase>(i))) {
      out = static_cast<TouchPhase>(i);
      return true;
    }
  // The second spelling is accepted for reading; TouchPhaseName writes "cancelled".
  if (name != "canceled") return false;
  out = TouchPhase::Canceled;
  return true;
}

const char* AppEventName(AppEvent event) {
  static const char* const names[] = {"pause", "resume", "focus-lost", "focus", "quit"};
  return names[static_cast<int>(event)];
}

bool AppEventFromName(std::string_view name, AppEvent& out) {
  // Quit must stay the last event, or names after it would not be found.
  for (int i = 0; i <= static_cast<int>(AppEvent::Quit); ++i)
    if (name == AppEventName(static_cast<AppEvent>(i))) {
      out = static_cast<AppEvent>(i);
      return true;
    }
  return false;
}

InputState::InputState() = default;

// --- Feeding ----------------------------------------------------------------------------------

void InputState::SetKey(Key key, bool down) {
  // None and Count are no keys; dropping them keeps the index into keys_ valid.
  if (key == Key::None || key == Key::Count) return;
  if (observer_) Notify({.kind = InputEvent::Kind::Key, .key = key, .down = down});
  // Only queued: held, down and up change in Commit, so every query within a frame sees the same
  // state.
  pendingButtons_.push_back({Channel::Key, 0, static_cast<int>(key), down, mouseNow_});
}

bool InputState::SetKey(std::string_view keyName, bool down) {
  Key key = KeyFromName(keyName);
  // An unknown name is left to the caller through the result; nothing is logged, unlike in the
  // queries.
  if (key == Key::None) return false;
  SetKey(key, down);
  return true;
}

void InputState::SetMousePosition(const Vec2& position) {
  if (observer_) Notify({.kind = InputEvent::Kind::MouseMove, .position = position});
  // Stored at once, because presses that follow take their position from here. The pointer that
  // queries return moves in UpdatePointer.
  mouseNow_ = position;
}

void InputState::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) {
    ReportOnce("Input: mouse button " + std::to_string(button) + " does not exist (0 to " +
               std::to_string(kMouseButtons - 1) + ")");
    return;
  }
  if (observer_)
    Notify({.kind = InputEvent::Kind::MouseButton,
            .index = button,
            .position = mouseNow_,
            .down = down});
  // The entry keeps the position of the press. Move to (10, 10), press, move to (50, 50) within
  // one frame: the press still counts at (10, 10).
  pendingButtons_.push_back({Channel::Mouse, 0, button, down, mouseNow_});
}

void InputState::AddMouseScroll(const Vec2& delta) {
  if (observer_) Notify({.kind = InputEvent::Kind::Scroll, .position = delta});
  // Several wheel steps in a frame add up; UpdatePointer publishes the sum and starts again from
  // zero.
  scrollPending_ += delta;
}

void InputState::FeedTouch(int fingerId, const Vec2& position, TouchPhase phase) {
  if (observer_)
    Notify(
        {.kind = InputEvent::Kind::Touch, .index = fingerId, .position = position, .phase = phase});
  // Done before queueing, so the cancel of a mouse-made touch stands ahead of the finger. No
  // TouchScreen event is sent for it, as the touch event has the same effect when replayed.
  MarkTouchScreen(true);
  pendingTouches_.push_back({fingerId, position, phase, false});
}

void InputState::SetTouchScreenPresent(bool present) {
  // Tells the observer of a change only, so a backend may repeat the same value each frame.
  if (observer_ && present != touchScreen_)
    Notify({.kind = InputEvent::Kind::TouchScreen, .down = present});
  MarkTouchScreen(present);
}

void InputState::MarkTouchScreen(bool present) {
  // Acts on the change from absent to present only. The cancel uses the touch's own finger id, so
  // that ApplyTouches finds it in the next Commit.
  if (present && !touchScreen_) {
    // From now on fingers are the touches; a mouse press standing in for one ends here.
    for (const Touch& t : touches_)
      if (t.fromMouse && !IsOver(t.phase))
        pendingTouches_.push_back({t.fingerId, t.position, TouchPhase::Canceled, true});
  }
  touchScreen_ = present;
}

void InputState::SetGamepadConnected(int index, bool connected) {
  if (index < 0 || index >= kMaxGamepads) return;
  if (observer_)
    Notify({.kind = InputEvent::Kind::PadConnected, .index = index, .down = connected});
  // Held buttons are released through the queue, so the game still sees their up edge; the axes
  // have no edges and go to zero at once.
  if (!connected) {
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      if (pads_[index].buttons[b].held)
        pendingButtons_.push_back({Channel::Pad, index, b, false, mouseNow_});
    pads_[index].axes.fill(0.0f);
  }
  pads_[index].connected = connected;
}

void InputState::SetGamepadAxis(int index, GamepadAxis axis, float value) {
  if (index < 0 || index >= kMaxGamepads || axis == GamepadAxis::Count) return;
  if (observer_)
    Notify({.kind = InputEvent::Kind::PadAxis, .index = index, .axis = axis, .value = value});
  // Triggers run from 0 to 1, sticks from -1 to 1, so -0.3 becomes 0 on a trigger. The observer is
  // given the value before clamping.
  float lo = (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) ? 0.0f : -1.0f;
  pads_[index].axes[static_cast<int>(axis)] = std::clamp(value, lo, 1.0f);
}

void InputState::SetGamepadButton(int index, GamepadButton button, bool down) {
  if (index < 0 || index >= kMaxGamepads || button == GamepadButton::Count) return;
  if (observer_)
    Notify({.kind = InputEvent::Kind::PadButton, .index = index, .button = button, .down = down});
  pendingButtons_.push_back({Channel::Pad, index, static_cast<int>(button), down, mouseNow_});
}

// Queues a release for everything held, so the next Commit produces normal up edges instead of
// state that just vanishes.
void InputState::ReleaseAll() {
  for (int k = 0; k < kKeyCount; ++k)
    if (keys_[k].held) pendingButtons_.push_back({Channel::Key, 0, k, false, mouseNow_});
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouse_[b].held) pendingButtons_.push_back({Channel::Mouse, 0, b, false, mouseNow_});
  for (int p = 0; p < kMaxGamepads; ++p) {
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      if (pads_[p].buttons[b].held)
        pendingButtons_.push_back({Channel::Pad, p, b, false, mouseNow_});
    pads_[p].axes.fill(0.0f);
  }
  // Fingers still waiting in the queue are included, or one whose press is not applied yet would
  // stay down. A mouse-made touch also gets an Ended when its button is released; it comes second
  // and is ignored, as the touch is already over.
  std::vector<int> ids;
  for (const Touch& t : touches_)
    if (!IsOver(t.phase)) ids.push_back(t.fingerId);
  for (const PendingTouch& t : pendingTouches_)
    if (std::find(ids.begin(), ids.end(), t.fingerId) == ids.end()) ids.push_back(t.fingerId);
  for (int id : ids) pendingTouches_.push_back({id, Vec2(0.0f), TouchPhase::Canceled, false});
}

// --- The frame --------------------------------------------------------------------------------

void InputState::Commit(double unscaledDelta) {
  // Edges last one frame, so they are cleared before any new event is applied. The order of the
  // steps below matters: ApplyButtons queues touches that ApplyTouches uses, and UpdatePointer
  // needs the touches' deltas.
  for (auto& k : keys_) k.down = k.up = false;
  for (auto& m : mouse_) m.down = m.up = false;
  for (auto& p : pads_)
    for (auto& b : p.buttons) b.down = b.up = false;
  touchPointer_.down = touchPointer_.up = false;
  pointerEdges_.clear();

  // Last frame's ended touches are gone; the others stand still unless an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }

  ApplyButtons();
  // A drag with the left button moves its touch. This has to run before UpdatePointer overwrites
  // mouseAtCommit_, and after ApplyButtons, so that the Moved stands behind a Began from the same
  // frame.
  if (!touchScreen_ && mouse_[0].held && mouseNow_ != mouseAtCommit_)
    pendingTouches_.push_back({kMouseTouchId, mouseNow_, TouchPhase::Moved, true});
  ApplyTouches();
  UpdatePointer();
  UpdateAxes(static_cast<float>(unscaledDelta));
}

void InputState::ApplyButtons() {
  // Applied one by one in arrival order: a press and release within one frame sets both down and
  // up and leaves held false, so a quick tap is not lost.
  for (const PendingButton& e : pendingButtons_) {
    ButtonSlot* slot = nullptr;
    switch (e.channel) {
      case Channel::Key:
        slot = &keys_[e.index];
        break;
      case Channel::Mouse:
        slot = &mouse_[e.index];
        break;
      case Channel::Pad:
        slot = &pads_[e.pad].buttons[e.index];
        break;
    }
    if (e.down == slot->held) continue;  // repeats and releases of keys never pressed
    slot->held = e.down;
    (e.down ? slot->down : slot->up) = true;
    // The left button also makes a pointer edge, marked with finger -1, and without a touch screen
    // a touch too.
    if (e.channel == Channel::Mouse && e.index == 0) {
      pointerEdges_.push_back({e.down, e.mouseAt, -1});
      if (!touchScreen_)
        pendingTouches_.push_back(
            {kMouseTouchId, e.mouseAt, e.down ? TouchPhase::Began : TouchPhase::Ended, true});
    }
  }
  pendingButtons_.clear();
}

void InputState::ApplyTouches() {
  // A touch has one phase per frame, so events that would hide a phase wait. With Began and Ended
  // in frame 7, frame 7 shows Began, frame 8 Ended, and in frame 9 the touch is gone.
  std::vector<PendingTouch> deferred;
  std::vector<int> deferredIds;
  auto defer = [&](const PendingTouch& e) {
    deferred.push_back(e);
    if (std::find(deferredIds.begin(), deferredIds.end(), e.fingerId) == deferredIds.end())
      deferredIds.push_back(e.fingerId);
  };

  for (const PendingTouch& e : pendingTouches_) {
    // Once one event of a finger waits for the next frame, its later events wait behind it.
    if (std::find(deferredIds.begin(), deferredIds.end(), e.fingerId) != deferredIds.end()) {
      deferred.push_back(e);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // Points into touches_, so it must not be used after push_back; that branch runs only when it
    // is null and then continues.
    Touch* t = it == touches_.end() ? nullptr : &*it;

    if (!IsOver(e.phase)) {
      if (!t) {
        // A finger first seen moving (pressed before we looked) begins here.
        Touch fresh;
        fresh.fingerId = e.fingerId;
        fresh.position = e.position;
        fresh.phase = TouchPhase::Began;
        fresh.fromMouse = e.fromMouse;
        touches_.push_back(fresh);
        // ApplyButtons has already made the edge for a mouse-made touch; a second one here would
        // count the press twice.
        if (!e.fromMouse) pointerEdges_.push_back({true, e.position, e.fingerId});
        continue;
      }
      if (IsOver(t->phase)) {
        defer(e);  // lifted and put down again within one frame: the new touch starts next frame
        continue;
      }
      // An event that changes nothing leaves the phase Stationary.
      if (e.phase == TouchPhase::Stationary || e.position == t->position) continue;
      // Several moves add up: from (0, 0) to (3, 0) and then (5, 0) gives a delta of (5, 0).
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A touch that moves in its first frame stays Began, so the press is not missed.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      continue;
    }

    // The end of an unknown finger or of one already over is ignored, which makes double releases
    // harmless.
    if (!t || IsOver(t->phase)) continue;
    if (t->phase == TouchPhase::Began) {
      defer(e);  // a tap shorter than a frame: show the press now, the release next frame
      continue;
    }
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = e.phase;
    if (!t->fromMouse) pointerEdges_.push_back({false, t->position, t->fingerId});
  }
  // What was put off leads the queue of the next Commit, ahead of events still to come.
  pendingTouches_ = std::move(deferred);

  // On a touch screen, fingers also drive pointer button 0.
  bool wasHeld = touchPointer_.held;
  bool anyDown = false;
  for (const Touch& t : touches_)
    if (!t.fromMouse && !IsOver(t.phase)) anyDown = true;
  // Held lasts from the first finger down to the last one up. A second finger makes no new down
  // edge, and neither does one finger replacing another within the same frame.
  touchPointer_.held = anyDown;
  touchPointer_.down = !wasHeld && anyDown;
  touchPointer_.up = wasHeld && !anyDown;
}

void InputState::UpdatePointer() {
  mouseDelta_ = mouseNow_ - mouseAtCommit_;
  // The pointer follows the mouse only when it has moved; otherwise it stays where the last finger
  // left it.
  if (mouseNow_ != mouseAtCommit_) pointer_ = mouseNow_;
  mouseAtCommit_ = mouseNow_;
  // The first real finger in the list takes over the pointer and adds its movement; further
  // fingers have no influence.
  for (const Touch& t : touches_) {
    if (t.fromMouse) continue;
    pointer_ = t.position;
    mouseDelta_ += t.deltaPosition;
    break;
  }
  scroll_ = scrollPending_;
  scrollPending_ = Vec2(0.0f);
}

// Opposite keys cancel to 0, and two keys of the same direction still give 1, not 2.
float InputState::KeyAxisTarget(Key negA, Key negB, Key posA, Key posB) const {
  float v = 0.0f;
  if (GetKey(posA) || GetKey(posB)) v += 1.0f;
  if (GetKey(negA) || GetKey(negB)) v -= 1.0f;
  return v;
}

void InputState::UpdateAxes(float dt) {
  horizontal_ = Smooth(horizontal_, KeyAxisTarget(Key::A, Key::Left, Key::D, Key::Right), dt);
  vertical_ = Smooth(vertical_, KeyAxisTarget(Key::S, Key::Down, Key::W, Key::Up), dt);
}

float InputState::StickValue(GamepadAxis axis) const {
  float best = 0.0f;
  for (const Pad& p : pads_) {
    if (!p.connected) continue;
    float v = p.axes[static_cast<int>(axis)];
    float magnitude = std::fabs(v);
    if (magnitude < kStickDeadZone) continue;
    // Rescaled past the dead zone, so a stick just leaving it starts near zero.
    float scaled = std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
    best = Larger(best, scaled);
  }
  return best;
}

// --- Queries ----------------------------------------------------------------------------------

void InputState::ReportOnce(const std::string& what) const {
  // Queries run every frame, so each distinct message is logged once; the set lives as long as
  // this object.
  if (reported_.insert(what).second) Log::Error(what);
}

Key InputState::NamedKey(std::string_view name) const {
  Key key = KeyFromName(name);
  if (key == Key::None) ReportOnce("Input: no key is named '" + std::string(name) + "'");
  return key;
}

bool InputState::GetKey(std::string_view name) const {
  return GetKey(NamedKey(name));
}
bool InputState::GetKeyDown(std::string_view name) const {
  return GetKeyDown(NamedKey(name));
}
bool InputState::GetKeyUp(std::string_view name) const {
  return GetKeyUp(NamedKey(name));
}

// Fingers count through button 0. Gamepad buttons and mouse buttons above 2 do not count.
bool InputState::AnyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonSlot& s) { return s.held; }) ||
         GetMouseButton(0) || mouse_[1].held || mouse_[2].held;
}

bool InputState::AnyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonSlot& s) { return s.down; }) ||
         GetMouseButtonDown(0) || mouse_[1].down || mouse_[2].down;
}

Vec2 InputState::MousePositionTopDown() const {
  // The stored y grows upward: on a screen 600 high, y = 100 becomes 500.
  return Vec2(pointer_.x, static_cast<float>(screenHeight_) - pointer_.y);
}

bool InputState::GetMouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) {
    ReportOnce("Input: mouse button " + std::to_string(button) + " does not exist");
    return false;
  }
  return mouse_[button].held || (button == 0 && touchPointer_.held);
}

bool InputState::GetMouseButtonDown(int button) const {
  // For a button out of range, GetMouseButton reports it and returns false; GetMouseButtonUp does
  // the same.
  if (button < 0 || button >= kMouseButtons) return GetMouseButton(button);
  return mouse_[button].down || (button == 0 && touchPointer_.down);
}

bool InputState::GetMouseButtonUp(int button) const {
  if (button < 0 || button >= kMouseButtons) return GetMouseButton(button);
  return mouse_[button].up || (button == 0 && touchPointer_.up);
}

Touch InputState::GetTouch(int index) const {
  // `index` is a place in this frame's list, not a finger id; places shift when ended touches are
  // dropped, so follow a finger by its fingerId.
  if (index < 0 || index >= TouchCount()) {
    ReportOnce("Input: GetTouch index out of range (ask TouchCount first)");
    return {};
  }
  return touches_[index];
}

bool InputState::IsTouchDown(int fingerId) const {
  // The newest queued event decides before the committed state does. After feeding a Began the
  // finger counts as down at once, so an Ended fed in the same frame can be judged correctly.
  for (auto it = pendingTouches_.rbegin(); it != pendingTouches_.rend(); ++it)
    if (it->fingerId == fingerId) return !IsOver(it->phase);
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return !IsOver(t.phase);
  return false;
}

bool InputState::GamepadConnected(int index) const {
  return index >= 0 && index < kMaxGamepads && pads_[index].connected;
}

float InputState::GetGamepadAxis(int index, GamepadAxis axis) const {
  if (!GamepadConnected(index) || axis == GamepadAxis::Count) return 0.0f;
  return pads_[index].axes[static_cast<int>(axis)];
}

bool InputState::GetGamepadButton(int index, GamepadButton button) const {
  // Does not ask whether the pad is connected, so that the releases queued by a disconnect can
  // still be read.
  if (index < 0 || index >= kMaxGamepads || button == GamepadButton::Count) return false;
  return pads_[index].buttons[static_cast<int>(button)].held;
}

bool InputState::GetGamepadButtonDown(int index, GamepadButton button) const {
  if (index < 0 || index >= kMaxGamepads || button == GamepadButton::Count) return false;
  return pads_[index].buttons[static_cast<int>(button)].down;
}

bool InputState::GetGamepadButtonUp(int index, GamepadButton button) const {
  if (index < 0 || index >= kMaxGamepads || button == GamepadButton::Count) return false;
  return pads_[index].buttons[static_cast<int>(button)].up;
}

float InputState::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return Larger(horizontal_, StickValue(GamepadAxis::LeftX));
  if (name == "Vertical") return Larger(vertical_, StickValue(GamepadAxis::LeftY));
  // Mouse axes are not smoothed, and GetAxisRaw also reports unknown names.
  return GetAxisRaw(name);
}

// Keys jump straight to -1, 0 or 1 here. When key and stick are equally strong, the key wins.
float InputState::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal")
    return Larger(KeyAxisTarget(Key::A, Key::Left, Key::D, Key::Right),
                  StickValue(GamepadAxis::LeftX));
  if (name == "Vertical")
    return Larger(KeyAxisTarget(Key::S, Key::Down, Key::W, Key::Up),
                  StickValue(GamepadAxis::LeftY));
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return scroll_.y * kMouseAxisScale;
  ReportOnce("Input: no axis is named '" + std::string(name) + "'");
  return 0.0f;
}

const InputState::VirtualButton* InputState::NamedButton(std::string_view name) const {
  // Built on first use and kept, so the returned pointer stays valid. A mouse button of -1 means
  // none.
  static const std::vector<std::pair<std::string, VirtualButton>> buttons = {
      {"Fire1", {{Key::LeftCtrl}, 0, GamepadButton::A}},
      {"Fire2", {{Key::LeftAlt}, 1, GamepadButton::B}},
      {"Fire3", {{Key::LeftShift}, 2, GamepadButton::X}},
      {"Jump", {{Key::Space}, -1, GamepadButton::Y}},
      {"Submit", {{Key::Return, Key::KeypadEnter}, -1, GamepadButton::A}},
      {"Cancel", {{Key::Escape}, -1, GamepadButton::B}},
  };
  for (const auto& [n, b] : buttons)
    if (n == name) return &b;
  ReportOnce("Input: no button is named '" + std::string(name) + "'");
  return nullptr;
}

bool InputState::GetButton(std::string_view name) const {
  const VirtualButton* b = NamedButton(name);
  if (!b) return false;
  // Any one source is enough: a key, the mouse button or the button on any pad.
  for (Key k : b->keys)
    if (GetKey(k)) return true;
  if (b->mouseButton >= 0 && GetMouseButton(b->mouseButton)) return true;
  for (int p = 0; p < kMaxGamepads; ++p)
    if (GetGamepadButton(p, b->padButton)) return true;
  return false;
}

bool InputState::GetButtonDown(std::string_view name) const {
  const VirtualButton* b = NamedButton(name);
  if (!b) return false;
  // Each source is tested for its own edge, so pressing Space while a pad's Y is held still counts
  // as a new "Jump".
  for (Key k : b->keys)
    if (GetKeyDown(k)) return true;
  if (b->mouseButton >= 0 && GetMouseButtonDown(b->mouseButton)) return true;
  for (int p = 0; p < kMaxGamepads; ++p)
    if (GetGamepadButtonDown(p, b->padButton)) return true;
  return false;
}

bool InputState::GetButtonUp(std::string_view name) const {
  const VirtualButton* b = NamedButton(name);
  if (!b) return false;
  // Likewise, letting go of one source reports an up edge even while another keeps GetButton true.
  for (Key k : b->keys)
    if (GetKeyUp(k)) return true;
  if (b->mouseButton >= 0 && GetMouseButtonUp(b->mouseButton)) return true;
  for (int p = 0; p < kMaxGamepads; ++p)
    if (GetGamepadButtonUp(p, b->padButton)) return true;
  return false;
}

}  // namespace pt
