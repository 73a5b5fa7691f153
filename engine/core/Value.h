#pragma once
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace pt {

class GameObject;

// An argument of a method called by name: none, int, float, bool, text or a scene object.
struct Value {
  using Data = std::variant<std::monostate, int, float, bool, std::string, Handle<GameObject>>;
  Data data;

  Value() = default;
  Value(int v) : data(v) {}
  Value(float v) : data(v) {}
  Value(double v) : data(static_cast<float>(v)) {}
  Value(bool v) : data(v) {}
  Value(const char* v) : data(std::string(v)) {}
  Value(std::string v) : data(std::move(v)) {}
  Value(Handle<GameObject> v) : data(std::move(v)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
  int AsInt() const;
  float AsFloat() const;
  bool AsBool() const;
  std::string AsString() const;
  GameObject* AsObject() const;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };

}  // namespace pt
