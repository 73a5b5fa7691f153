/*
 * Translates between keys and their text names in both directions. One table, indexed by the enum
 * value, holds the canonical spellings; a hash map built from it, plus extra aliases, serves the
 * reverse lookup. Both are built on first use and then only read. Incoming names are folded to the
 * same form as the map's entries before the search, so spelling variants meet at one entry.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <unordered_map>

namespace pt {
namespace {

std::array<std::string, kKeyCount> BuildNames() {
  std::array<std::string, kKeyCount> names{};
  // Relies on the letters being consecutive in the enum, as the digit, keypad and function key
  // runs below must be too: i = 2 lands on Key::C and yields "C".
  for (int i = 0; i < 26; ++i)
    names[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
  for (int i = 0; i < 10; ++i) {
    names[static_cast<int>(Key::Digit0) + i] = std::string(1, static_cast<char>('0' + i));
    names[static_cast<int>(Key::Keypad0) + i] = "Keypad" + std::to_string(i);
  }
  for (int i = 0; i < 12; ++i) names[static_cast<int>(Key::F1) + i] = "F" + std::to_string(i + 1);
  // A key added to the enum without a name here keeps an empty one, and Lookup would then file it
  // under the empty string.
  auto set = [&](Key k, const char* n) { names[static_cast<int>(k)] = n; };
  set(Key::KeypadEnter, "KeypadEnter");
  set(Key::KeypadPlus, "KeypadPlus");
  set(Key::KeypadMinus, "KeypadMinus");
  set(Key::KeypadMultiply, "KeypadMultiply");
  set(Key::KeypadDivide, "KeypadDivide");
  set(Key::KeypadPeriod, "KeypadPeriod");
  set(Key::Space, "Space");
  set(Key::Return, "Return");
  set(Key::Escape, "Escape");
  set(Key::Tab, "Tab");
  set(Key::Backspace, "Backspace");
  set(Key::Delete, "Delete");
  set(Key::Insert, "Insert");
  set(Key::Home, "Home");
  set(Key::End, "End");
  set(Key::PageUp, "PageUp");
  set(Key::PageDown, "PageDown");
  set(Key::Left, "Left");
  set(Key::Right, "Right");
  set(Key::Up, "Up");
  set(Key::Down, "Down");
  set(Key::LeftShift, "LeftShift");
  set(Key::RightShift, "RightShift");
  set(Key::LeftCtrl, "LeftCtrl");
  set(Key::RightCtrl, "RightCtrl");
  set(Key::LeftAlt, "LeftAlt");
  set(Key::RightAlt, "RightAlt");
  set(Key::Minus, "Minus");
  set(Key::Equals, "Equals");
  set(Key::LeftBracket, "LeftBracket");
  set(Key::RightBracket, "RightBracket");
  set(Key::Semicolon, "Semicolon");
  set(Key::Quote, "Quote");
  set(Key::Comma, "Comma");
  set(Key::Period, "Period");
  set(Key::Slash, "Slash");
  set(Key::Backslash, "Backslash");
  set(Key::BackQuote, "BackQuote");
  set(Key::CapsLock, "CapsLock");
  set(Key::Back, "Back");
  return names;
}

const std::array<std::string, kKeyCount>& Names() {
  static const auto names = BuildNames();
  return names;
}

// Drops hyphens as well as spaces and underscores, so "Left-Arrow" becomes "leftarrow". Brackets
// stay, which keeps "[5]" (Keypad5) distinct from "5" (Digit5).
std::string Fold(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (c != ' ' && c != '_' && c != '-')
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

const std::unordered_map<std::string, Key>& Lookup() {
  static const auto table = [] {
    std::unordered_map<std::string, Key> t;
    const auto& names = Names();
    // Starts at 1 to leave None out; an empty name, or one made only of separators, therefore
    // finds nothing.
    for (int i = 1; i < kKeyCount; ++i) t[Fold(names[i])] = static_cast<Key>(i);
    // Other spellings people write in scripts and in key bindings.
    for (int i = 0; i < 10; ++i) {
      // Aliases bypass Fold, so they must be written already folded or no search can match them.
      t["alpha" + std::to_string(i)] = static_cast<Key>(static_cast<int>(Key::Digit0) + i);
      t["keypad" + std::to_string(i)] = static_cast<Key>(static_cast<int>(Key::Keypad0) + i);
      t["[" + std::to_string(i) + "]"] = static_cast<Key>(static_cast<int>(Key::Keypad0) + i);
    }
    t["enter"] = Key::Return;
    t["esc"] = Key::Escape;
    t["leftarrow"] = Key::Left;
    t["rightarrow"] = Key::Right;
    t["uparrow"] = Key::Up;
    t["downarrow"] = Key::Down;
    t["leftcontrol"] = Key::LeftCtrl;
    t["rightcontrol"] = Key::RightCtrl;
    // A modifier without a side means the left key only; the right one needs its full name.
    t["shift"] = Key::LeftShift;
    t["ctrl"] = Key::LeftCtrl;
    t["alt"] = Key::LeftAlt;
    return t;
  }();
  return table;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  const auto& table = Lookup();
  auto it = table.find(Fold(name));
  return it == table.end() ? Key::None : it->second;
}

const std::string& KeyName(Key key) {
  // None, Count and values outside the enum share the empty entry at 0, so the returned reference
  // is always valid and outlives the call.
  int i = static_cast<int>(key);
  if (i <= 0 || i >= kKeyCount) return Names()[0];
  return Names()[i];
}

}  // namespace pt
