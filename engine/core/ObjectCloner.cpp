// Copying a live object and its children: the copy is written as scene data and built back,
// so it goes through the same field readers, reference resolution and creation hooks as an
// object loaded from a file.
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
namespace {

// References into the copied hierarchy point at the copies; references outside it keep
// pointing at the same live objects.
class CloneContext : public DumpContext {
 public:
  std::unordered_map<const GameObject*, std::string> ids;
  Json ObjectRef(const GameObject* object) override {
    if (!object || !object->IsAlive()) return nullptr;
    if (auto it = ids.find(object); it != ids.end()) return Json{{"ref", it->second}};
    return Json{{"instance", object->InstanceId()}};
  }
};

void AssignIds(const GameObject& go, CloneContext& ctx) {
  ctx.ids[&go] = "clone" + std::to_string(ctx.ids.size());
  for (Transform* child : go.GetTransform().Children())
    if (child->GetGameObject().IsAlive()) AssignIds(child->GetGameObject(), ctx);
}

Json Describe(const GameObject& go, bool root, bool worldPose, CloneContext& ctx) {
  const Transform& t = go.GetTransform();
  Quat q = worldPose && root ? t.Rotation() : t.LocalRotation();
  Json obj = {
      {"id", ctx.ids[&go]},
      {"name", go.Name() + (root ? "(Clone)" : "")},
      {"tag", go.Tag()},
      {"layer", go.Layer()},
      {"position", detail::WriteFloats<3>(worldPose && root ? t.Position() : t.LocalPosition())},
      {"rotation", Json::array({q.x, q.y, q.z, q.w})},
      {"scale", detail::WriteFloats<3>(worldPose && root ? t.LossyScale() : t.LocalScale())},
      {"active", go.ActiveSelf()}};
  Json components = Json::array();
  for (const auto& c : go.Components()) {
    if (!c || !c->IsAlive() || dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo& info = c->Type();
    if (!info.create) {
      Log::Error("Instantiate: '" + go.Name() + "': the component type '" + info.name +
                 "' cannot be copied");
      continue;
    }
    Json fields = Json::object();
    for (const FieldInfo& f : info.fields)
      if (f.get) fields[f.name] = f.get(*c, ctx);
    components.push_back({{"type", info.name}, {"enabled", c->IsEnabled()}, {"fields", fields}});
  }
  obj["components"] = components;
  Json children = Json::array();
  for (Transform* child : t.Children())
    if (child->GetGameObject().IsAlive())
      children.push_back(Describe(child->GetGameObject(), false, worldPose, ctx));
  obj["children"] = children;
  return obj;
}

}  // namespace

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: the object to copy has been destroyed");
    return nullptr;
  }
  CloneContext ctx;
  AssignIds(original, ctx);
  // Without a parent the copy stands where the original stands in the world; under a parent
  // it keeps the original's local placement.
  Json data = Json{{"object", Describe(original, true, parent == nullptr, ctx)}};
  SceneLoader loader(*this);
  return loader.BuildTemplate(data, "copy of '" + original.Path() + "'", parent, nullptr, nullptr);
}

}  // namespace pt
