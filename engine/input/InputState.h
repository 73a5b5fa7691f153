#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace pt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// "began", "moved", "stationary", "ended", "cancelled" (also read as "canceled").
const char* TouchPhaseName(TouchPhase phase);
bool TouchPhaseFromName(std::string_view name, TouchPhase& out);

// One finger on the screen as seen during one frame. Positions are pixels with y up from the
// bottom of the screen.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;  // the mouse standing in for a finger (no touch screen)
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// Face buttons are named after their places on the common layout: A bottom, B right, X left,
// Y top.
enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// "LeftX", "A", "DpadUp"...; Count for a name that is not one.
const char* GamepadAxisName(GamepadAxis axis);
GamepadAxis GamepadAxisFromName(std::string_view name);
const char* GamepadButtonName(GamepadButton button);
GamepadButton GamepadButtonFromName(std::string_view name);

// What the application is told of by the system (or a script).
enum class AppEvent { Pause, Resume, FocusLost, Focus, Quit };
// "pause", "resume", "focus-lost", "focus", "quit"; false for another name.
const char* AppEventName(AppEvent event);
bool AppEventFromName(std::string_view name, AppEvent& out);

// One event as it was fed in (what a recording of the session writes down).
struct InputEvent {
  enum class Kind {
    Key,
    MouseMove,
    MouseButton,
    Scroll,
    Touch,
    TouchScreen,
    PadConnected,
    PadAxis,
    PadButton,
    App
  };
  Kind kind = Kind::Key;
  Key key = Key::None;
  int index = 0;  // mouse button, finger, or gamepad
  GamepadAxis axis = GamepadAxis::Count;
  GamepadButton button = GamepadButton::Count;
  Vec2 position{0.0f};  // mouse position, scroll delta or touch position
  TouchPhase phase = TouchPhase::Began;
  float value = 0.0f;
  bool down = false;  // also "connected" and "present"
  AppEvent app = AppEvent::Pause;
};

inline constexpr int kMaxGamepads = 4;
inline constexpr int kMouseButtons = 5;  // 0 left (primary), 1 right, 2 middle, 3 and 4 extra
inline constexpr int kMouseTouchId = 0;  // finger id of the mouse standing in for a touch

// The input state machine without any device or engine: events are fed in at any moment and
// take effect at the next Commit, which fixes this frame's pressed and released edges and
// touch phases. Everything read between two commits is stable.
class InputState {
 public:
  InputState();

  // --- Feeding (device backends, the input script, tests) ----------------------------------
  void SetKey(Key key, bool down);
  // False (nothing changes) for a name that is not a key.
  bool SetKey(std::string_view keyName, bool down);
  // Pointer position in pixels, y up from the bottom.
  void SetMousePosition(const Vec2& position);
  void SetMouseButton(int button, bool down);
  void AddMouseScroll(const Vec2& delta);
  void FeedTouch(int fingerId, const Vec2& position, TouchPhase phase);
  // A device with a touch screen reports real touches only; without one, the primary mouse
  // button acts as one touch. Feeding a real touch marks the screen as present.
  void SetTouchScreenPresent(bool present);
  void SetGamepadConnected(int index, bool connected);
  // Sticks in -1..1 with y up; triggers in 0..1.
  void SetGamepadAxis(int index, GamepadAxis axis, float value);
  void SetGamepadButton(int index, GamepadButton button, bool down);
  // Releases every held key and button and cancels every touch (focus lost: the keys released
  // while another window has the focus never reach us).
  void ReleaseAll();
  void SetScreenHeight(int height) { screenHeight_ = height; }
  // Told of every event fed in, as it is fed (the session recorder). Releases made by
  // ReleaseAll are not events of their own: they follow from losing the focus.
  void SetEventObserver(std::function<void(const InputEvent&)> observer) {
    observer_ = std::move(observer);
  }

  // Fixes the frame: edges, touch phases, pointer and axes. `unscaledDelta` drives the axis
  // smoothing, so axes still settle while the game is paused.
  void Commit(double unscaledDelta);

  // --- Keys ---------------------------------------------------------------------------------
  bool GetKey(Key key) const { return Slot(key).held; }
  bool GetKeyDown(Key key) const { return Slot(key).down; }
  bool GetKeyUp(Key key) const { return Slot(key).up; }
  // By name ("W", "Space", "Left"...); an unknown name is reported once and reads false.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool AnyKey() const;
  bool AnyKeyDown() const;

  // --- Pointer ------------------------------------------------------------------------------
  // The pointer: the mouse, or on a touch screen the first finger down. Pixels, y up.
  Vec2 MousePosition() const { return pointer_; }
  // The same with y down from the top of the screen, as UI layouts measure it.
  Vec2 MousePositionTopDown() const;
  Vec2 MouseDelta() const { return mouseDelta_; }
  Vec2 MouseScrollDelta() const { return scroll_; }
  // Button 0 is also held while a finger is down on a touch screen.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // --- Touches ------------------------------------------------------------------------------
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Out-of-range indices are reported and give a default touch.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }
  bool TouchSupported() const { return touchScreen_; }
  // Whether the finger is down once the events fed so far take effect.
  bool IsTouchDown(int fingerId) const;

  // --- Gamepads -----------------------------------------------------------------------------
  bool GamepadConnected(int index) const;
  float GetGamepadAxis(int index, GamepadAxis axis) const;
  bool GetGamepadButton(int index, GamepadButton button) const;
  bool GetGamepadButtonDown(int index, GamepadButton button) const;
  bool GetGamepadButtonUp(int index, GamepadButton button) const;

  // --- Named axes and buttons ---------------------------------------------------------------
  // "Horizontal", "Vertical" (smoothed keys, or the first gamepad's left stick), "Mouse X",
  // "Mouse Y", "Mouse ScrollWheel". Unknown names are reported once and read 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  // "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel".
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Rates of the smoothed key axes, in units per second.
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;
  static constexpr float kStickDeadZone = 0.19f;
  static constexpr float kMouseAxisScale = 0.1f;

 protected:
  void Notify(const InputEvent& event) const {
    if (observer_) observer_(event);
  }
  // Pointer presses and releases fixed by the last Commit (mouse button 0 or fingers).
  struct PointerEdge {
    bool pressed;
    Vec2 position;
    int fingerId;  // -1 for the mouse
  };
  const std::vector<PointerEdge>& PointerEdges() const { return pointerEdges_; }

 private:
  struct ButtonSlot {
    bool held = false, down = false, up = false;
  };
  enum class Channel { Key, Mouse, Pad };
  struct PendingButton {
    Channel channel;
    int pad;
    int index;
    bool down;
    Vec2 mouseAt;
  };
  struct PendingTouch {
    int fingerId;
    Vec2 position;
    TouchPhase phase;
    bool fromMouse;
  };
  struct Pad {
    bool connected = false;
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};
    std::array<ButtonSlot, static_cast<int>(GamepadButton::Count)> buttons{};
  };
  struct VirtualButton {
    std::vector<Key> keys;
    int mouseButton;
    GamepadButton padButton;
  };

  const ButtonSlot& Slot(Key key) const { return keys_[static_cast<int>(key)]; }
  Key NamedKey(std::string_view name) const;
  const VirtualButton* NamedButton(std::string_view name) const;
  void MarkTouchScreen(bool present);
  void ApplyButtons();
  void ApplyTouches();
  void UpdatePointer();
  void UpdateAxes(float dt);
  float KeyAxisTarget(Key negA, Key negB, Key posA, Key posB) const;
  float StickValue(GamepadAxis axis) const;
  void ReportOnce(const std::string& what) const;

  std::array<ButtonSlot, kKeyCount> keys_{};
  std::array<ButtonSlot, kMouseButtons> mouse_{};
  std::array<Pad, kMaxGamepads> pads_{};
  std::vector<PendingButton> pendingButtons_;
  std::vector<PendingTouch> pendingTouches_;
  std::vector<Touch> touches_;
  std::vector<PointerEdge> pointerEdges_;
  // Button 0 as driven by fingers on a touch screen.
  ButtonSlot touchPointer_;
  bool touchScreen_ = false;
  Vec2 mouseNow_{0.0f}, mouseAtCommit_{0.0f};
  Vec2 pointer_{0.0f}, mouseDelta_{0.0f}, scroll_{0.0f}, scrollPending_{0.0f};
  int screenHeight_ = 720;
  float horizontal_ = 0, vertical_ = 0;  // smoothed key axes
  mutable std::unordered_set<std::string> reported_;
  std::function<void(const InputEvent&)> observer_;
};

}  // namespace pt
