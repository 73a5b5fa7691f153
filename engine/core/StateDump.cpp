/*
 * Turns the engine's live state into one JSON document. DumpState walks the roots of the loaded
 * scenes and then of the persistent scene, and DumpObject adds each living object and its
 * descendants to one flat array, parents before children. References to objects are written as
 * paths, through the context passed to the field getters.
 */
#include "engine/core/StateDump.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"

namespace pt {
namespace {

class PathContext : public DumpContext {
 public:
  Json ObjectRef(const GameObject* object) override {
    // A dead object is written as null, just like an empty reference.
    if (!object || !object->IsAlive()) return nullptr;
    return object->Path();
  }
};

void DumpObject(GameObject& go, Json& out, PathContext& ctx) {
  Transform& t = go.GetTransform();
  Quat q = t.Rotation();
  Json obj = {{"path", go.Path()},
              {"active", go.ActiveInHierarchy()},
              {"activeSelf", go.ActiveSelf()},
              {"tag", go.Tag()},
              {"layer", go.Layer()},
              {"position", detail::WriteFloats<3>(t.Position())},
              {"rotation", Json::array({q.x, q.y, q.z, q.w})},
              {"euler", detail::WriteFloats<3>(t.EulerAngles())}};
  Json components = Json::array();
  for (auto& c : go.Components()) {
    // The transform is left out here because its values are already written on the object itself.
    if (!c->IsAlive() || dynamic_cast<Transform*>(c.get())) continue;
    Json entry = {{"type", c->TypeName()}, {"enabled", c->IsEnabled()}};
    Json fields = Json::object();
    for (const auto& f : c->Type().fields) fields[f.name] = f.get(*c, ctx);
    entry["fields"] = std::move(fields);
    // Runs after the fields are stored, so a component can add to its entry or override what is
    // there.
    c->DumpState(entry);
    components.push_back(std::move(entry));
  }
  obj["components"] = std::move(components);
  out.push_back(std::move(obj));
  for (Transform* child : t.Children())
    if (child->GetGameObject().IsAlive()) DumpObject(child->GetGameObject(), out, ctx);
}

}  // namespace

Json DumpState(Engine& engine) {
  Json state;
  state["frame"] = engine.GetTime().FrameCount();
  state["time"] = engine.GetTime().GameTime();
  state["activeScene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
  Json scenes = Json::array();
  Json objects = Json::array();
  PathContext ctx;
  for (Scene* scene : engine.LoadedScenes()) {
    scenes.push_back(scene->Name());
    for (GameObject* root : scene->Roots())
      if (root->IsAlive()) DumpObject(*root, objects, ctx);
  }
  // Persistent objects join the same array, but their scene is not listed under "scenes".
  for (GameObject* root : engine.PersistentScene()->Roots())
    if (root->IsAlive()) DumpObject(*root, objects, ctx);
  state["scenes"] = std::move(scenes);
  state["objects"] = std::move(objects);
  state["links"] = engine.App().OpenedLinks();
  // Written last, so a section whose key is already in use replaces that value.
  for (const auto& [key, writer] : engine.StateSections()) state[key] = writer();
  return state;
}

}  // namespace pt
