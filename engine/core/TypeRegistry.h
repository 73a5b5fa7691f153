#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace pt {

using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  // Sets the field from scene data; false with `error` filled when the value does not fit.
  std::function<bool(Component&, const Json&, LoadContext&, std::string& error)> set;
  std::function<Json(const Component&, DumpContext&)> get;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;      // plain methods
  std::function<Routine(Component&, const Value&)> start;  // methods returning a Routine
};

// What the engine knows of a component type: its name, how to make one, which hooks it
// overrides, its fields and its methods callable by name.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::string> bases;  // registered base type names, nearest first

  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
  bool IsA(const std::string& typeName) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The info of T, registering a bare entry (no fields or methods) for types that never
  // registered themselves, such as components written inside tests.
  template <class T>
  const TypeInfo& InfoFor();
  std::vector<std::string> Names() const;

  template <class T>
  bool Register(const std::string& name);

 private:
  TypeInfo& Add(TypeInfo info);
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field under its data name. M may be a member of T or of one of its bases.
  template <class C, class M>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.set = [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
      return FieldTraits<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
    };
    f.get = [member](const Component& c, DumpContext& ctx) {
      return FieldTraits<M>::Write(static_cast<const T&>(c).*member, ctx);
    };
    Replace(info_.fields, std::move(f));
    return *this;
  }

  // A value the state dump shows but data never sets (a static such as `Instance`, or a summary
  // of run-time state). `get(const T&, DumpContext&)` gives its JSON; data naming it is ignored.
  template <class F>
  TypeBuilder& ReadOnly(const std::string& name, F get) {
    FieldInfo f;
    f.name = name;
    f.set = [](Component&, const Json&, LoadContext&, std::string&) { return true; };
    f.get = [get](const Component& c, DumpContext& ctx) -> Json {
      return get(static_cast<const T&>(c), ctx);
    };
    Replace(info_.fields, std::move(f));
    return *this;
  }

  // A method callable by name: no argument, or one int, float, bool, string or object.
  template <class C, class R, class... A>
  TypeBuilder& Method(const std::string& name, R (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
    MethodInfo m;
    m.name = name;
    if constexpr (sizeof...(A) == 1) {
      using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
      m.arg = KindOf<Arg>();
      auto call = [method](Component& c, const Value& v) -> R {
        return (static_cast<T&>(c).*method)(Convert<Arg>(v));
      };
      Bind<R>(m, call);
    } else {
      auto call = [method](Component& c, const Value&) -> R {
        return (static_cast<T&>(c).*method)();
      };
      Bind<R>(m, call);
    }
    Replace(info_.methods, std::move(m));
    return *this;
  }

  // Pulls in everything a registered base class declares in its own Reflect.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    TypeBuilder<B> base(info_);
    B::Reflect(base);
    info_.bases.push_back(BaseName<B>());
    return *this;
  }

 private:
  template <class B>
  static std::string BaseName();

  template <class Item>
  static void Replace(std::vector<Item>& items, Item item) {
    for (auto& existing : items)
      if (existing.name == item.name) {
        existing = std::move(item);
        return;
      }
    items.push_back(std::move(item));
  }

  template <class R, class F>
  static void Bind(MethodInfo& m, F call) {
    if constexpr (std::is_same_v<R, Routine>)
      m.start = call;
    else
      m.call = [call](Component& c, const Value& v) { (void)call(c, v); };
  }

  template <class A>
  static constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<A, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<A, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<A, std::string>)
      return ArgKind::String;
    else if constexpr (std::is_enum_v<A>)
      return ArgKind::Int;
    else
      return ArgKind::Object;
  }

  template <class A>
  static A Convert(const Value& v) {
    if constexpr (std::is_same_v<A, int>)
      return v.AsInt();
    else if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>)
      return static_cast<A>(v.AsFloat());
    else if constexpr (std::is_same_v<A, bool>)
      return v.AsBool();
    else if constexpr (std::is_same_v<A, std::string>)
      return v.AsString();
    else if constexpr (std::is_enum_v<A>)
      return static_cast<A>(v.AsInt());
    else if constexpr (std::is_same_v<A, GameObject*>)
      return v.AsObject();
    else
      return A(v.AsObject());
  }

  TypeInfo& info_;
};

template <class T>
bool TypeRegistry::Register(const std::string& name) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  info.hooks = HookMaskOf<T>();
  TypeInfo& added = Add(std::move(info));
  TypeBuilder<T> builder(added);
  T::Reflect(builder);
  return true;
}

template <class T>
const TypeInfo& TypeRegistry::InfoFor() {
  if (const TypeInfo* info = Find(typeid(T))) return *info;
  TypeInfo info;
  info.name = typeid(T).name();
  info.type = typeid(T);
  info.hooks = HookMaskOf<T>();
  return Add(std::move(info));
}

template <class T>
template <class B>
std::string TypeBuilder<T>::BaseName() {
  const TypeInfo* info = TypeRegistry::Get().Find(typeid(B));
  return info ? info->name : std::string(typeid(B).name());
}

}  // namespace pt

// Registers a component type under its C++ name. Put it in the type's .cpp file; the type
// declares `static void Reflect(pt::TypeBuilder<T>& t)` listing its fields and methods.
#define PT_REGISTER_COMPONENT(T) \
  static const bool ptRegistered_##T = ::pt::TypeRegistry::Get().Register<T>(#T)
// The same with a data name that differs from the C++ name (for example "Jigsaw.AudioManager").
#define PT_REGISTER_COMPONENT_AS(T, Name, Id) \
  static const bool ptRegistered_##Id = ::pt::TypeRegistry::Get().Register<T>(Name)

// A reflected `Handle<SomeComponent>` field finds its component through the object's component
// list; the definition lives with GameObject, so every file that reflects one sees it.
#include "engine/core/GameObject.h"  // IWYU pragma: export
