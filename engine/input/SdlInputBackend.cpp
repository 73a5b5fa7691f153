/*
 * Turns SDL's event queue into calls on Input and keeps the state needed between events: focus,
 * open controllers and the fingers now down. The constructor starts SDL's event and controller
 * subsystems; if that fails, polling and waiting do nothing. Poll drains the queue into
 * Impl::Handle, which translates codes with the Map functions, converts positions to screen pixels
 * with y up, and calls Input or a window callback. While focus is away, WaitWhileUnfocused sleeps
 * on the same queue and feeds the same Handle, so events are treated alike either way.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace pt {
namespace {

// Keycodes follow the keyboard layout rather than the physical position, so a key is reported by
// the symbol it carries. Codes without an entry become Key::None.
Key MapKey(SDL_Keycode code) {
  // The range shortcuts need Key to list these runs without gaps and in SDL's order: SDLK_c is 2
  // past SDLK_a, so it becomes the value 2 past Key::A. Reordering the enum would silently remap
  // keys.
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDLK_KP_1));
  switch (code) {
    // SDL places keypad 0 after keypad 9, so it cannot join the 1 to 9 range above.
    case SDLK_KP_0:
      return Key::Keypad0;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_KP_PLUS:
      return Key::KeypadPlus;
    case SDLK_KP_MINUS:
      return Key::KeypadMinus;
    case SDLK_KP_MULTIPLY:
      return Key::KeypadMultiply;
    case SDLK_KP_DIVIDE:
      return Key::KeypadDivide;
    case SDLK_KP_PERIOD:
      return Key::KeypadPeriod;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_LEFTBRACKET:
      return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return Key::RightBracket;
    case SDLK_SEMICOLON:
      return Key::Semicolon;
    case SDLK_QUOTE:
      return Key::Quote;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
      return Key::Slash;
    case SDLK_BACKSLASH:
      return Key::Backslash;
    case SDLK_BACKQUOTE:
      return Key::BackQuote;
    case SDLK_CAPSLOCK:
      return Key::CapsLock;
    // Android's Back button arrives as this keycode.
    case SDLK_AC_BACK:
      return Key::Back;
    default:
      return Key::None;
  }
}

// SDL numbers the middle button 2 and the right one 3, so subtracting one would swap them; here
// right is 1 and middle 2. Handle drops the event on -1.
int MapMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

// Count doubles as "no such axis"; Handle tests for it before passing an axis on.
GamepadAxis MapAxis(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return GamepadAxis::Count;
  }
}

// Buttons outside this list, such as paddles, give Count, which Handle drops just as it does for
// axes.
GamepadButton MapPadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return GamepadButton::Count;
  }
}

// Trackpads report an indirect touch type and so do not count as a touch screen. With no touch
// devices the loop does not run and the answer is false.
bool HasDirectTouchScreen() {
  for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  return false;
}

}  // namespace

struct SdlInputBackend::Impl {
  // Set once SDL has started; Poll, WaitWhileUnfocused and the destructor leave SDL alone without
  // it.
  bool initialised = false;
  bool touchChecked = false;
  // Starts true, so WaitWhileUnfocused cannot block before a focus loss has been seen, and a first
  // focus gain sends no Resume.
  bool focused = true;
  // The index is the gamepad number given to Input and null marks a free slot. Removing a pad
  // leaves the others where they are, so players keep their numbers.
  std::array<SDL_GameController*, kMaxGamepads> pads{};
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small ids, lowest free first

  // Window coordinates to the game's screen pixels, y up.
  static Vec2 ToScreen(Input& input, Uint32 windowId, float x, float y) {
    // Scales by the ratio of the game's screen size to the window size: in a 1280 wide window with
    // a 1920 wide screen, x = 640 becomes 960. The two differ when the drawable has more pixels
    // than the window has units.
    Application& app = input.GetEngine().App();
    float w = static_cast<float>(app.ScreenWidth()), h = static_cast<float>(app.ScreenHeight());
    int ww = 0, wh = 0;
    // If the window is gone or has no size, the position stays unscaled, which also avoids a
    // division by zero; y is still flipped.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &ww, &wh);
    if (ww > 0 && wh > 0) {
      x *= w / static_cast<float>(ww);
      y *= h / static_cast<float>(wh);
    }
    return Vec2(x, h - y);
  }

  // Finds the small id of a finger. An unknown finger gets -1 unless `create` is set, so that a
  // release never makes a new entry.
  int FingerSlot(SDL_FingerID id, bool create) {
    auto it = fingers.find(id);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    // Tries 0, 1, 2 and so on until no finger holds the number. With 0 and 2 in use, a new finger
    // gets 1.
    int slot = 0;
    while (std::any_of(fingers.begin(), fingers.end(),
                       [&](const auto& f) { return f.second == slot; }))
      ++slot;
    fingers[id] = slot;
    return slot;
  }

  void SetFocus(Input& input, bool nowFocused) {
    // Going to the background can be reported both as an app event and as a lost window focus.
    // Acting on changes alone sends Pause or Resume once per change.
    if (focused == nowFocused) return;
    focused = nowFocused;
    if (!nowFocused) {
      // Releases may not arrive while focus is away, so the slots are freed here. A late release
      // of a forgotten finger finds no slot and is ignored.
      fingers.clear();
      input.SendAppEvent(AppEvent::FocusLost);
      input.SendAppEvent(AppEvent::Pause);
    } else {
      // The reverse of the order on the way out: Resume comes before Focus, as FocusLost came
      // before Pause.
      input.SendAppEvent(AppEvent::Resume);
      input.SendAppEvent(AppEvent::Focus);
    }
    if (const auto& changed = input.GetWindowCallbacks().focusChanged) changed(nowFocused);
  }

  // Takes a device index, as SDL's added event gives it; the removed, axis and button events carry
  // an instance id instead, which PadSlot looks up.
  void OpenPad(Input& input, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // The first free slot is taken, so a pad plugged back in gets the lowest free number. When all
    // slots are full, further pads are ignored.
    auto free = std::find(pads.begin(), pads.end(), nullptr);
    if (free == pads.end()) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (SDL_GameController* open : pads)
      if (open && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
        // SDL counts opens of the same controller, so this close undoes just the second one and
        // the pad already in a slot stays open.
        SDL_GameControllerClose(pad);  // already open (reported again at start-up)
        return;
      }
    *free = pad;
    input.SetGamepadConnected(static_cast<int>(free - pads.begin()), true);
  }

  // Returns -1 for a controller without a slot, for example one that found them all taken; the
  // callers drop its events.
  int PadSlot(SDL_JoystickID id) const {
    for (int i = 0; i < kMaxGamepads; ++i)
      if (pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) return i;
    return -1;
  }

  void Handle(Input& input, const SDL_Event& e) {
    Engine& engine = input.GetEngine();
    switch (e.type) {
      case SDL_QUIT:
        input.SendAppEvent(AppEvent::Quit);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetFocus(input, false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetFocus(input, true);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          SetFocus(input, false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          SetFocus(input, true);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          // A close callback takes over the decision entirely: Quit is sent from here only when
          // none is set.
          if (const auto& close = input.GetWindowCallbacks().closeRequested)
            close();
          else
            input.SendAppEvent(AppEvent::Quit);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const auto& resized = input.GetWindowCallbacks().resized;
          SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
          // The event gives the size in window units, while the callback gets drawable pixels,
          // which can be more on a high-density display. The event's size remains as the fallback
          // when the window is not found.
          int w = e.window.data1, h = e.window.data2;
          if (window) SDL_GL_GetDrawableSize(window, &w, &h);
          if (resized && w > 0 && h > 0) resized(w, h);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Held keys repeat their down event. Dropping repeats gives one press per keystroke and
        // keeps a held F11 from toggling over and over.
        if (down && e.key.repeat) break;
        Key key = MapKey(e.key.keysym.sym);
        // F11 toggles fullscreen and is still passed on as an ordinary key below.
        if (key == Key::F11 && down) {
          if (const auto& toggle = input.GetWindowCallbacks().toggleFullscreen) toggle();
        }
        input.SetKey(key, down);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.SetMousePosition(ToScreen(input, e.motion.windowID, static_cast<float>(e.motion.x),
                                        static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = MapMouseButton(e.button.button);
        if (button < 0) break;
        // The position is set before the button, so a click is seen where it happened even if no
        // motion event came first.
        input.SetMousePosition(ToScreen(input, e.button.windowID, static_cast<float>(e.button.x),
                                        static_cast<float>(e.button.y)));
        input.SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // With flipped scrolling SDL reports the amounts negated, so multiplying by -1 restores
        // the usual direction.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.AddMouseScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        Application& app = engine.App();
        // SDL gives finger positions as fractions of the window with y down, so no window size is
        // needed: y = 0.25 on a 1080 high screen becomes 810.
        Vec2 p(e.tfinger.x * static_cast<float>(app.ScreenWidth()),
               (1.0f - e.tfinger.y) * static_cast<float>(app.ScreenHeight()));
        if (e.type == SDL_FINGERUP) {
          // The slot is read before the entry is erased, since the Ended touch below still needs
          // it. After that the number is free for the next finger.
          int slot = FingerSlot(e.tfinger.fingerId, false);
          if (slot < 0) break;
          fingers.erase(e.tfinger.fingerId);
          input.FeedTouch(slot, p, TouchPhase::Ended);
        } else {
          int slot = FingerSlot(e.tfinger.fingerId, true);
          input.FeedTouch(slot, p,
                          e.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Moved);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(input, e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        // The slot is cleared as soon as the pad is closed; PadSlot would otherwise query a closed
        // controller.
        int slot = PadSlot(e.cdevice.which);
        if (slot < 0) break;
        SDL_GameControllerClose(pads[slot]);
        pads[slot] = nullptr;
        input.SetGamepadConnected(slot, false);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        int slot = PadSlot(e.caxis.which);
        GamepadAxis axis = MapAxis(e.caxis.axis);
        if (slot < 0 || axis == GamepadAxis::Count) break;
        // Maps the 16-bit range to about -1 to 1: 16384 gives 0.5. Triggers run from 0 to 1, as
        // SDL reports no negative values for them.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // SDL's sticks point y down; ours point up like the game's stick.
        if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
        input.SetGamepadAxis(slot, axis, v);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        int slot = PadSlot(e.cbutton.which);
        GamepadButton button = MapPadButton(e.cbutton.button);
        if (slot < 0 || button == GamepadButton::Count) break;
        input.SetGamepadButton(slot, button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }
};

SdlInputBackend::SdlInputBackend() : impl_(std::make_unique<Impl>()) {
  // SDL counts subsystem starts, so the destructor's matching quit does not stop them for another
  // user that started them too.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("Input: SDL could not start its event system: ") + SDL_GetError());
    return;
  }
  impl_->initialised = true;
}

SdlInputBackend::~SdlInputBackend() {
  if (!impl_->initialised) return;
  // Controllers are closed while their subsystem still runs, so this must stay ahead of the quit
  // below.
  for (SDL_GameController*& pad : impl_->pads)
    if (pad) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::Poll(Input& input) {
  if (!impl_->initialised) return;
  if (!impl_->touchChecked) {
    // Touch devices are known once the video system runs (the renderer starts it).
    impl_->touchChecked = true;
    if (HasDirectTouchScreen()) input.SetTouchScreenPresent(true);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->Handle(input, e);
}

// Blocks the calling thread until focus returns or a quit is requested. Returns true if it waited,
// false if there was nothing to wait for.
bool SdlInputBackend::WaitWhileUnfocused(Input& input) {
  if (!impl_->initialised || impl_->focused) return false;
  Application& app = input.GetEngine().App();
  SDL_Event e;
  // The 250 ms limit lets the loop look at QuitRequested about four times a second even when no
  // events arrive. Handle changes `focused`, which ends the loop.
  while (!impl_->focused && !app.QuitRequested())
    if (SDL_WaitEventTimeout(&e, 250)) impl_->Handle(input, e);
  // Waiting leaves SDL's end-of-poll marker queued; draining now keeps the next frame's poll
  // from stopping at it before the events that arrive meanwhile.
  while (SDL_PollEvent(&e)) impl_->Handle(input, e);
  return true;
}

}  // namespace pt
