#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonCheck.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pt {

class GameObject;
class Component;
using Json = nlohmann::json;

// Given to field readers while a scene or template is built. References to objects and
// components of the same file resolve after every object of the file exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // `ref` is {"ref": "<id>"} (an object of this file by its id) or {"path": "A/B"} (an object
  // by path once the file is built); null clears the reference. Unresolvable references are
  // reported and leave the field null.
  virtual void ResolveObject(const Json& ref, std::function<void(GameObject*)> assign) = 0;
  // The file being read, for error messages.
  virtual const std::string& File() const = 0;
  // The object whose fields are being read, for error messages.
  virtual const std::string& ObjectName() const = 0;
};

// Given to field writers for the state dump: objects are written as their paths.
class DumpContext {
 public:
  virtual ~DumpContext() = default;
  virtual Json ObjectRef(const GameObject* object) = 0;
};

// How a field type reads from and writes to data. Specialise it for new field types (resources
// such as clips and materials are specialised by their own modules).
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, LoadContext&, std::string& err) {
    return JsonNumber(j, out, err);
  }
  static Json Write(const T& v, DumpContext&) { return v; }
};

template <>
struct FieldTraits<bool> {
  static bool Read(const Json& j, bool& out, LoadContext&, std::string& err) {
    if (j.is_boolean())
      out = j.get<bool>();
    else if (j.is_number_integer())
      out = j != 0;
    else {
      err = "expected true or false";
      return false;
    }
    return true;
  }
  static Json Write(const bool& v, DumpContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const Json& j, T& out, LoadContext&, std::string& err) {
    int value = 0;
    if (!j.is_number_integer() || !JsonNumber(j, value, err)) {
      err = "expected an integer (enumeration value)";
      return false;
    }
    out = static_cast<T>(value);
    return true;
  }
  static Json Write(const T& v, DumpContext&) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<std::string> {
  static bool Read(const Json& j, std::string& out, LoadContext&, std::string& err) {
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_string()) {
      err = "expected a text";
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, DumpContext&) { return v; }
};

namespace detail {
template <int N, class V>
bool ReadFloats(const Json& j, V& out, std::string& err) {
  if (!j.is_array() || j.size() != N) {
    err = "expected an array of " + std::to_string(N) + " numbers";
    return false;
  }
  for (int i = 0; i < N; ++i) {
    float value = 0;
    if (!JsonNumber(j[i], value, err)) {
      err = "element " + std::to_string(i) + ": " + err;
      return false;
    }
    out[i] = value;
  }
  return true;
}
template <int N, class V>
Json WriteFloats(const V& v) {
  Json a = Json::array();
  for (int i = 0; i < N; ++i) a.push_back(v[i]);
  return a;
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
  static bool Read(const Json& j, Vec2& o, LoadContext&, std::string& e) {
    return detail::ReadFloats<2>(j, o, e);
  }
  static Json Write(const Vec2& v, DumpContext&) { return detail::WriteFloats<2>(v); }
};
template <>
struct FieldTraits<Vec3> {
  static bool Read(const Json& j, Vec3& o, LoadContext&, std::string& e) {
    return detail::ReadFloats<3>(j, o, e);
  }
  static Json Write(const Vec3& v, DumpContext&) { return detail::WriteFloats<3>(v); }
};
// Colours are Vec4 (r, g, b, a in 0..1); "#RRGGBB" or "#RRGGBBAA" texts are read too.
template <>
struct FieldTraits<Vec4> {
  static bool Read(const Json& j, Vec4& o, LoadContext&, std::string& e);
  static Json Write(const Vec4& v, DumpContext&) { return detail::WriteFloats<4>(v); }
};
// Rotations are written as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct FieldTraits<Quat> {
  static bool Read(const Json& j, Quat& o, LoadContext&, std::string& e);
  static Json Write(const Quat& q, DumpContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) {
      err = "expected an array";
      return false;
    }
    // Elements are written in place so that late-resolving references keep valid addresses.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldTraits<T>::Read(j[i], out[i], ctx, err)) {
        err = "element " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    return true;
  }
  static Json Write(const std::vector<T>& v, DumpContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, ctx));
    return a;
  }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static bool Read(const Json& j, std::array<T, N>& out, LoadContext& ctx, std::string& err) {
    if (!j.is_array() || j.size() != N) {
      err = "expected an array of " + std::to_string(N);
      return false;
    }
    for (size_t i = 0; i < N; ++i)
      if (!FieldTraits<T>::Read(j[i], out[i], ctx, err)) return false;
    return true;
  }
  static Json Write(const std::array<T, N>& v, DumpContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, ctx));
    return a;
  }
};

// Handles to objects and components: {"ref": id} or {"path": "A/B"}, optionally with
// "component": "TypeName" for a component other than the first of the handle's type.
namespace detail {
bool ReadObjectRef(const Json& j, std::function<void(GameObject*)> assign, LoadContext& ctx,
                   std::string& err);
Component* FindComponentFor(GameObject* object, const Json& ref,
                            const std::function<Component*(GameObject*)>& byType);
Json WriteComponentRef(const Component* c, DumpContext& ctx);
}  // namespace detail

template <class T>
struct FieldTraits<Handle<T>> {
  static bool Read(const Json& j, Handle<T>& out, LoadContext& ctx, std::string& err) {
    out.Reset();
    Handle<T>* slot = &out;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ReadObjectRef(
          j, [slot](GameObject* g) { *slot = Handle<T>(g); }, ctx, err);
    } else {
      Json ref = j;
      return detail::ReadObjectRef(
          j,
          [slot, ref](GameObject* g) {
            Component* c = detail::FindComponentFor(
                g, ref, [](GameObject* o) -> Component* { return FindFirst(o); });
            *slot = Handle<T>(dynamic_cast<T*>(c));
          },
          ctx, err);
    }
  }
  static Json Write(const Handle<T>& h, DumpContext& ctx) {
    if constexpr (std::is_same_v<T, GameObject>)
      return ctx.ObjectRef(h.Get());
    else
      return detail::WriteComponentRef(h.Get(), ctx);
  }
  static Component* FindFirst(GameObject* o);
};

}  // namespace pt
