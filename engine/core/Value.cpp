/*
 * Converts an argument to the type that a method called by name asks for. Each accessor tries its
 * own type first, then those it can convert, and ends in zero, false, empty text or null. A
 * mismatch therefore raises no error for the caller to handle.
 */
#include "engine/core/Value.h"

#include "engine/core/GameObject.h"

namespace pt {

int Value::AsInt() const {
  if (auto* i = std::get_if<int>(&data)) return *i;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&data)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&data)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&data)) {
    // stoi stops at the first character that does not fit, so "12abc" gives 12. It throws for text
    // without a leading number or out of range, which becomes 0.
    try {
      return std::stoi(*s);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

float Value::AsFloat() const {
  if (auto* f = std::get_if<float>(&data)) return *f;
  if (auto* i = std::get_if<int>(&data)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&data)) return *b ? 1.0f : 0.0f;
  if (auto* s = std::get_if<std::string>(&data)) {
    try {
      return std::stof(*s);
    } catch (...) {
      return 0.0f;
    }
  }
  return 0.0f;
}

bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&data)) return *b;
  if (auto* i = std::get_if<int>(&data)) return *i != 0;
  if (auto* f = std::get_if<float>(&data)) return *f != 0.0f;
  // Exact matches only: "True" and "2" are false, although the int 2 is true.
  if (auto* s = std::get_if<std::string>(&data)) return *s == "true" || *s == "1";
  return false;
}

std::string Value::AsString() const {
  if (auto* s = std::get_if<std::string>(&data)) return *s;
  if (auto* i = std::get_if<int>(&data)) return std::to_string(*i);
  // to_string prints six decimals, so 1.5 becomes "1.500000".
  if (auto* f = std::get_if<float>(&data)) return std::to_string(*f);
  if (auto* b = std::get_if<bool>(&data)) return *b ? "true" : "false";
  if (auto* o = std::get_if<Handle<GameObject>>(&data)) return o->Get() ? o->Get()->Name() : "";
  return "";
}

GameObject* Value::AsObject() const {
  if (auto* o = std::get_if<Handle<GameObject>>(&data)) return o->Get();
  return nullptr;
}

}  // namespace pt
