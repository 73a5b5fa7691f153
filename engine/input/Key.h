#pragma once
#include <string>
#include <string_view>

namespace pt {

// Keyboard keys by position-independent meaning. Names are what scripts and game code use
// ("W", "Space", "Left", "Keypad0", "F11"); lookups ignore case, spaces and underscores.
enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash,
  Backslash, BackQuote, CapsLock,
  // The Android back button arrives as this key too.
  Back,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Key::None for a name that is not a key.
Key KeyFromName(std::string_view name);
// The canonical name ("W", "Space", "Keypad0"); "" for None.
const std::string& KeyName(Key key);

}  // namespace pt
