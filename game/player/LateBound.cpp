/*
 * Reaches components through their type registration instead of their headers. The readers fetch a
 * field as JSON and return it only when its kind matches; a missing field or another kind gives
 * the fallback.
 */
#include "game/player/LateBound.h"

#include "engine/core/TypeRegistry.h"

namespace late_bound {
namespace {

// The context passed to field getters: an object reference comes out as the object's path, or as
// null when there is no object.
class PathDump : public pt::DumpContext {
 public:
  pt::Json ObjectRef(const pt::GameObject* object) override {
    return object ? pt::Json(object->Path()) : pt::Json();
  }
};

// The field as data, or null when the type has no such field.
pt::Json ReadField(const pt::Component& component, const std::string& field) {
  const pt::FieldInfo* info = component.Type().FindField(field);
  if (!info || !info->get) return nullptr;
  PathDump dump;
  return info->get(component, dump);
}

}  // namespace

pt::Component* Find(const pt::GameObject& object, const std::string& typeName, bool children) {
  if (pt::Component* c = object.GetComponent(typeName)) return c;
  if (!children) return nullptr;
  // Depth first: a child's whole branch is searched before the next child.
  for (pt::Transform* child : object.GetTransform().Children())
    if (pt::Component* c = Find(child->GetGameObject(), typeName, true)) return c;
  return nullptr;
}

bool ReadBool(const pt::Component& component, const std::string& field, bool fallback) {
  const pt::Json value = ReadField(component, field);
  return value.is_boolean() ? value.get<bool>() : fallback;
}

int ReadInt(const pt::Component& component, const std::string& field, int fallback) {
  const pt::Json value = ReadField(component, field);
  // Kinds are not converted: a number held as floating point gives the fallback, even 2.0.
  return value.is_number_integer() ? value.get<int>() : fallback;
}

std::string ReadString(const pt::Component& component, const std::string& field,
                       const std::string& fallback) {
  const pt::Json value = ReadField(component, field);
  return value.is_string() ? value.get<std::string>() : fallback;
}

bool TryCall(pt::Component& component, const std::string& method, const pt::Value& arg) {
  if (!component.Type().FindMethod(method)) return false;
  // Passes on what the call itself reports, so false does not always mean a missing method.
  return component.CallMethod(method, arg);
}

}  // namespace late_bound
