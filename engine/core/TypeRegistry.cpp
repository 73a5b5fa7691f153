/*
 * Keeps the table of component types, found by name or by C++ type, and converts scene data to and
 * from field values. Readers return false with an error text when the JSON has the wrong form.
 * Object references go to the LoadContext together with a setter that stores the object found.
 * Event bindings are read and written here as well, and CallBinding runs one by looking up its
 * component and method by name.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace pt {

// The result points into the vector, so it holds only until fields is changed.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// No recursion is needed: TypeBuilder::Base runs the base's own Reflect on the same info, so bases
// declared further up land in this list too.
bool TypeInfo::IsA(const std::string& typeName) const {
  return name == typeName || std::find(bases.begin(), bases.end(), typeName) != bases.end();
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so the static registrations in other source files find it ready in
  // whatever order they run.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  // byName_ owns the info and byType_ only points to it. The heap allocation keeps its address
  // fixed when the maps rehash, so the returned reference survives later additions.
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  byType_[raw->type] = raw;
  byName_[raw->name] = std::move(owned);
  return *raw;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [n, info] : byName_) names.push_back(n);
  // The hash map has no defined order; sorting makes the list the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

// --- Field traits that need the engine --------------------------------------------------------

namespace {
// Reads two digits at `at`, so the caller must have checked the length. "80" gives 8 * 16 + 0 =
// 128, or about 0.502; on a bad digit out is left alone.
bool HexByte(const std::string& s, size_t at, float& out) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = hex(s[at]), lo = hex(s[at + 1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<float>(hi * 16 + lo) / 255.0f;
  return true;
}
}  // namespace

bool FieldTraits<Vec4>::Read(const Json& j, Vec4& o, LoadContext&, std::string& e) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1, so the short form is opaque: "#FF8000" gives about (1, 0.502, 0, 1).
      // The temporary keeps a bad digit from leaving half a colour in o.
      Vec4 c(0, 0, 0, 1);
      bool ok = HexByte(s, 1, c.r) && HexByte(s, 3, c.g) && HexByte(s, 5, c.b) &&
                (s.size() == 7 || HexByte(s, 7, c.a));
      if (ok) {
        o = c;
        return true;
      }
    }
    e = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
  }
  // Three numbers are taken as well, with 1 as the fourth.
  if (j.is_array() && j.size() == 3) {
    Vec3 v;
    if (!detail::ReadFloats<3>(j, v, e)) return false;
    o = Vec4(v, 1.0f);
    return true;
  }
  return detail::ReadFloats<4>(j, o, e);
}

bool FieldTraits<Quat>::Read(const Json& j, Quat& o, LoadContext&, std::string& e) {
  if (j.is_array() && j.size() == 3) {
    Vec3 euler;
    if (!detail::ReadFloats<3>(j, euler, e)) return false;
    o = math::Euler(euler);
    return true;
  }
  Vec4 v;
  if (!detail::ReadFloats<4>(j, v, e)) {
    // Replaces the reader's message, which knows only the four-number form.
    e = "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    return false;
  }
  // Data puts w last while glm's constructor takes it first. Normalizing lets data give any
  // nonzero length: [0, 0, 0, 2] becomes the identity.
  o = glm::normalize(Quat(v.w, v.x, v.y, v.z));
  return true;
}

namespace detail {

// True means only that the reference has an accepted form, not that its object exists. Null is
// valid and clears the target at once.
bool ReadObjectRef(const Json& j, std::function<void(GameObject*)> assign, LoadContext& ctx,
                   std::string& err) {
  if (j.is_null()) {
    assign(nullptr);
    return true;
  }
  if (!j.is_object() || (!j.contains("ref") && !j.contains("path") && !j.contains("instance"))) {
    err = "expected a reference {\"ref\": id} or {\"path\": \"A/B\"} or null";
    return false;
  }
  ctx.ResolveObject(j, std::move(assign));
  return true;
}

Component* FindComponentFor(GameObject* object, const Json& ref,
                            const std::function<Component*(GameObject*)>& byType) {
  if (!object) return nullptr;
  // A component named in the data goes before the lookup by the field's type.
  if (ref.is_object() && ref.contains("component") && ref["component"].is_string())
    return object->GetComponent(ref["component"].get<std::string>());
  return byType(object);
}

Json WriteComponentRef(const Component* c, DumpContext& ctx) {
  if (!c) return nullptr;
  // Only the owning object is written, without a component name, so reading it back goes through
  // the lookup by type.
  return ctx.ObjectRef(&c->GetGameObject());
}

void CallBinding(const EventBinding& binding, const Value& dynamicArg) {
  GameObject* target = binding.target.Get();
  // A binding without a target is skipped silently, while a missing component is logged, as it
  // points to wrong data.
  if (!target) return;
  Component* component = target->GetComponent(binding.component);
  if (!component) {
    Log::Error("Event: object '" + target->Name() + "' has no component '" + binding.component +
               "' for method '" + binding.method + "'");
    return;
  }
  // An argument stored with the binding wins over the value the event passes.
  component->CallMethod(binding.method, binding.hasArg ? binding.arg : dynamicArg);
}

bool ReadEventBindings(const Json& j, std::vector<EventBinding>& out, LoadContext& ctx,
                       std::string& err) {
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (!j.is_array()) {
    err = "expected an array of {\"target\", \"component\", \"method\", \"arg\"}";
    return false;
  }
  // From here on a failure leaves out partly filled; the form check above leaves the old bindings
  // in place.
  out.clear();
  out.reserve(j.size());
  for (const auto& entry : j) {
    if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string()) {
      err = "event entry needs a \"method\"";
      return false;
    }
    out.emplace_back();
  }
  // A second pass, because the setters below capture pointers to elements of out. All slots must
  // exist first, since growth could move them.
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& entry = j[i];
    EventBinding& b = out[i];
    b.method = entry["method"];
    b.component = entry.value("component", "");
    if (entry.contains("arg")) {
      const auto& a = entry["arg"];
      // Taken back below for null or an array, so that such a binding passes on the event's own
      // value.
      b.hasArg = true;
      // Integers are tested before is_number, which accepts them too: 3 is kept as an int and 3.0
      // as a float.
      if (a.is_boolean())
        b.arg = Value(a.get<bool>());
      else if (a.is_number_integer())
        b.arg = Value(a.get<int>());
      else if (a.is_number())
        b.arg = Value(a.get<float>());
      else if (a.is_string())
        b.arg = Value(a.get<std::string>());
      else if (a.is_object()) {
        // An object argument: resolved like any reference.
        EventBinding* slot = &b;
        if (!ReadObjectRef(
                a, [slot](GameObject* g) { slot->arg = Value(Handle<GameObject>(g)); }, ctx, err))
          return false;
      } else
        b.hasArg = false;
    }
    if (entry.contains("target")) {
      EventBinding* slot = &b;
      if (!ReadObjectRef(
              entry["target"], [slot](GameObject* g) { slot->target = g; }, ctx, err))
        return false;
    }
  }
  return true;
}

// Writes the keys that ReadEventBindings takes. "arg" appears only for a binding with its own
// argument, so the others still pass on the event's value after a reload.
Json WriteEventBindings(const std::vector<EventBinding>& bindings, DumpContext& ctx) {
  Json a = Json::array();
  for (const auto& b : bindings) {
    Json e = {{"target", ctx.ObjectRef(b.target.Get())},
              {"component", b.component},
              {"method", b.method}};
    if (b.hasArg) {
      const auto& d = b.arg.data;
      if (auto* i = std::get_if<int>(&d))
        e["arg"] = *i;
      else if (auto* f = std::get_if<float>(&d))
        e["arg"] = *f;
      else if (auto* bo = std::get_if<bool>(&d))
        e["arg"] = *bo;
      else if (auto* s = std::get_if<std::string>(&d))
        e["arg"] = *s;
      else if (auto* o = std::get_if<Handle<GameObject>>(&d))
        e["arg"] = ctx.ObjectRef(o->Get());
    }
    a.push_back(std::move(e));
  }
  return a;
}

}  // namespace detail
}  // namespace pt
