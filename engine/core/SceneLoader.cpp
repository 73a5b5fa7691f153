/*
 * Turns the JSON of scenes, templates and object lists into live game objects with components and
 * field values. The SceneLoader entry points run one SceneBuilder between BeginBuild and EndBuild.
 * Build creates objects parents first, while template entries are merged as JSON and sent through
 * the same path. References to objects are queued as fields are read and filled by ResolveAll once
 * everything exists, so an entry may refer to one further down the file. A bad entry is logged and
 * the rest still loads. Scenes and templates are woken last, with their references set.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace pt {
namespace {

using Json = nlohmann::json;

// Ids of one file, or of one template instance inside a file (which falls back on its file's).
struct Scope {
  // A repeated id overwrites the earlier one, so the last object built with it is found.
  std::unordered_map<std::string, GameObject*> ids;
  Scope* parent = nullptr;
  GameObject* Find(const std::string& id) const {
    // The nearest scope wins: an id "door" inside a template hides the file's "door", while an id
    // the template lacks is looked up in the scopes around it.
    for (const Scope* s = this; s; s = s->parent) {
      auto it = s->ids.find(id);
      if (it != s->ids.end()) return it->second;
    }
    return nullptr;
  }
};

// A reference read from a field, kept until ResolveAll. It holds a copy of the JSON because the
// merged entry of a template instance is gone by then, and the file and object names for a message
// at that later time.
struct PendingRef {
  Scope* scope;
  Json ref;
  std::function<void(GameObject*)> assign;
  std::string file, object;
};

}  // namespace

namespace detail {

// State for one load. scope_ and objectName_ describe the object whose components are being read,
// so a field's reference is queued with the right scope and name; built_ collects the created
// objects, parents before children, for the path search and for waking.
class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  const std::string& File() const override { return file_; }
  const std::string& ObjectName() const override { return objectName_; }
  // Only queues: assign runs in ResolveAll, so whatever it writes to must stay alive until then.
  void ResolveObject(const Json& ref, std::function<void(GameObject*)> assign) override {
    pending_.push_back({scope_, ref, std::move(assign), file_, objectName_});
  }

  // `where` names the entry for messages: the parent object's path and the entry's place.
  GameObject* Build(const Json& obj, Transform* parent, Scope* scope, int depth,
                    const std::string& where) {
    try {
      return BuildChecked(obj, parent, scope, depth, where);
    } catch (const Json::exception& e) {
      // A shape no check above foresaw: the entry is skipped, the rest of the file still loads.
      Error(where, std::string("skipped: ") + e.what());
      return nullptr;
    }
  }

  GameObject* BuildChecked(const Json& obj, Transform* parent, Scope* scope, int depth,
                           const std::string& where) {
    // A child and the root of a template instance each add one level: an instance at depth 1
    // builds its root at 2 and that root's children at 3.
    if (depth > 64) {
      Error(where, "objects nest deeper than 64 levels");
      return nullptr;
    }
    if (!obj.is_object()) {
      Error(where, "an object entry must be a JSON object, not " + std::string(obj.type_name()));
      return nullptr;
    }
    // Instances leave here before an object is created. The merged entry comes back through Build
    // and may itself have a "template", so a template can be based on another one.
    if (obj.contains("template")) return BuildInstance(obj, parent, scope, depth, where);

    std::string name = "GameObject";
    if (obj.contains("name") && !obj["name"].is_string())
      Error(where, "\"name\" must be a text, not " + obj["name"].dump() + "; named " + name);
    else
      name = obj.value("name", name);
    GameObject* go = engine_.CreateObject(name, parent);
    built_.push_back(go);
    // An id may be text or a number: dump() turns 7 into "7", and ResolveAll converts the same
    // way, so both spellings match.
    if (obj.contains("id")) {
      std::string id = obj["id"].is_string() ? obj["id"].get<std::string>() : obj["id"].dump();
      scope->ids[id] = go;
    }
    // Properties come before components, so fields are set on an object that already has its tag,
    // layer and place.
    ApplyObjectProperties(obj, *go);

    // Set while this object's components are read, then put back; children get their scope as an
    // argument.
    Scope* previousScope = scope_;
    scope_ = scope;
    objectName_ = go->Path();
    if (obj.contains("components")) {
      if (!obj["components"].is_array())
        Error(go->Path(), "\"components\" must be an array");
      else
        for (const auto& c : obj["components"]) AddComponentFromData(c, *go);
    }
    scope_ = previousScope;

    if (obj.contains("children")) {
      if (!obj["children"].is_array()) {
        Error(go->Path(), "\"children\" must be an array");
      } else {
        const Json& children = obj["children"];
        for (size_t i = 0; i < children.size(); ++i)
          Build(children[i], &go->GetTransform(), scope, depth + 1,
                go->Path() + "/children[" + std::to_string(i) + "]");
      }
    }
    return go;
  }

  void ApplyObjectProperties(const Json& obj, GameObject& go) {
    const std::string name = go.Path();
    if (obj.contains("tag") && !obj["tag"].is_string())
      Error(name, "\"tag\" must be a text, not " + obj["tag"].dump());
    if (obj.contains("tag") && obj["tag"].is_string()) {
      std::string tag = obj["tag"];
      if (engine_.GetSettings().HasTag(tag))
        go.tag_ = tag;
      else
        Error(name, "tag '" + tag + "' is not defined in settings.json");
    }
    if (obj.contains("layer")) {
      const auto& l = obj["layer"];
      std::string ignored;
      // Starts at -1 so that a value of another type, or a number JsonNumber can't convert, ends
      // in the one message below. Layers run from 0 to 31; a refused one leaves the object's layer
      // as it was.
      int layer = -1;
      if (l.is_string())
        layer = engine_.GetSettings().LayerIndex(l.get<std::string>());
      else if (l.is_number_integer() && !JsonNumber(l, layer, ignored))
        layer = -1;
      if (layer < 0 || layer > 31)
        Error(name, "layer " + l.dump() + " is not a layer of settings.json");
      else
        go.layer_ = layer;
    }
    std::string err;
    Transform& t = go.GetTransform();
    Vec3 v;
    if (obj.contains("position")) {
      if (detail::ReadFloats<3>(obj["position"], v, err))
        t.SetLocalPosition(v);
      else
        Error(name, "position: " + err);
    }
    // Both keys go through the same reader. With both present and readable, "euler" is applied
    // last and wins.
    for (const char* key : {"rotation", "euler"})
      if (obj.contains(key)) {
        Quat q;
        if (FieldTraits<Quat>::Read(obj[key], q, *this, err))
          t.SetLocalRotation(q);
        else
          Error(name, std::string(key) + ": " + err);
      }
    if (obj.contains("scale")) {
      if (detail::ReadFloats<3>(obj["scale"], v, err))
        t.SetLocalScale(v);
      else
        Error(name, "scale: " + err);
    }
    if (obj.contains("active") && !obj["active"].is_boolean())
      Error(name, "\"active\" must be true or false, not " + obj["active"].dump());
    // Only false needs work: true or a missing key leaves the new object as it was created.
    if (obj.contains("active") && obj["active"].is_boolean() && !obj["active"].get<bool>()) {
      go.activeSelf_ = false;
      go.RefreshActive(false);
    }
  }

  void AddComponentFromData(const Json& c, GameObject& go) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error(go.Path(), "a component entry needs a \"type\" text; skipped");
      return;
    }
    std::string type = c["type"];
    Component* component = nullptr;
    if (type == "Transform") {
      // The object already has its Transform, so an entry for it sets fields on that one instead
      // of attaching a second.
      component = &go.GetTransform();
    } else {
      const TypeInfo* info = TypeRegistry::Get().Find(type);
      // A registered type without a create function is refused like an unknown one.
      if (!info || !info->create) {
        Error(go.Path(), "unknown component type '" + type + "'");
        return;
      }
      component = go.Attach(info->create(), info);
    }
    if (c.contains("enabled") && c["enabled"].is_boolean()) component->enabled_ = c["enabled"];
    if (c.contains("fields")) SetFields(*component, c["fields"], go.Path());
  }

  void SetFields(Component& component, const Json& fields, const std::string& objectName) {
    if (!fields.is_object()) {
      Error(objectName, component.TypeName() + ": \"fields\" must be an object");
      return;
    }
    // A bad field is logged and the rest are still set. The builder is passed along as the load
    // context, which is how a field can reach ResolveObject.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* f = component.Type().FindField(it.key());
      if (!f) {
        Error(objectName, component.TypeName() + " has no field '" + it.key() + "'");
        continue;
      }
      std::string err;
      if (!f->set(component, it.value(), *this, err))
        Error(objectName, component.TypeName() + "." + it.key() + ": " + err);
    }
  }

  // A template instance: the template's root object with this entry's properties and
  // overrides merged in, its ids kept apart from the file's.
  GameObject* BuildInstance(const Json& entry, Transform* parent, Scope* scope, int depth,
                            const std::string& where) {
    if (!entry["template"].is_string()) {
      Error(where, "\"template\" must be a resource path text, not " + entry["template"].dump());
      return nullptr;
    }
    std::string path = entry["template"].get<std::string>();
    // A template reached again while it is being built includes itself: building it would
    // never end (or double with every level), so that instance is refused.
    if (std::find(building_.begin(), building_.end(), path) != building_.end()) {
      std::string chain;
      for (const std::string& t : building_) chain += t + " > ";
      Error(where, "template '" + path + "' includes itself (" + chain + path + "); skipped");
      return nullptr;
    }
    std::string error;
    auto data = engine_.GetResources().LoadTemplate(path, error);
    const Json* root = data ? TemplateRoot(*data) : nullptr;
    if (!root) {
      Error(where, "template '" + path +
                       "' cannot be used: " + (error.empty() ? "it has no object" : error));
      return nullptr;
    }
    // A copy, because the cached template is shared and const and the merge changes it. Later
    // steps build on earlier ones: the entry's own properties, then its components and children,
    // then overrides, which can thus reach children the entry added.
    Json merged = *root;
    for (const char* key :
         {"name", "tag", "layer", "position", "rotation", "euler", "scale", "active"})
      if (entry.contains(key)) {
        // The template may use the other spelling. ApplyObjectProperties applies "euler" last, so
        // a template's "euler" left in place would beat the entry's "rotation".
        if (std::string(key) == "rotation") merged.erase("euler");
        if (std::string(key) == "euler") merged.erase("rotation");
        merged[key] = entry[key];
      }
    if (entry.contains("components")) MergeComponents(merged, entry["components"], where);
    if (entry.contains("children") && entry["children"].is_array()) {
      if (!merged.contains("children") || !merged["children"].is_array())
        merged["children"] = Json::array();
      for (const auto& c : entry["children"]) merged["children"].push_back(c);
    }
    if (entry.contains("overrides") && entry["overrides"].is_array())
      for (const auto& o : entry["overrides"]) ApplyOverride(merged, o, where);

    // The instance gets its own scope, so two instances of a template with an id "wheel" don't
    // overwrite each other's. scopes_ owns it as long as the builder lives, since queued
    // references still point to it.
    auto instanceScope = std::make_unique<Scope>();
    instanceScope->parent = scope;
    Scope* inner = instanceScope.get();
    scopes_.push_back(std::move(instanceScope));
    std::string previousFile = file_;
    // On the list only while it is being built, so the same template may be used again beside this
    // one. Build catches JSON exceptions itself, so the pop below is reached after a malformed
    // entry too.
    building_.push_back(path);
    GameObject* go = Build(merged, parent, inner, depth + 1, where);
    building_.pop_back();
    file_ = previousFile;
    // The entry's id belongs to the surrounding file or template, so it names the instance's root
    // in the outer scope; an id in the template's root stays in the inner one.
    if (go && entry.contains("id")) {
      std::string id =
          entry["id"].is_string() ? entry["id"].get<std::string>() : entry["id"].dump();
      scope->ids[id] = go;
    }
    return go;
  }

  // "object" is preferred, else the first of "objects". The result points into data and is valid
  // only as long as data is.
  static const Json* TemplateRoot(const Json& data) {
    if (data.contains("object") && data["object"].is_object()) return &data["object"];
    if (data.contains("objects") && data["objects"].is_array() && !data["objects"].empty())
      return &data["objects"][0];
    return nullptr;
  }

  // Fields of components named in `components` replace those of the first component of the
  // same type; new types are added.
  void MergeComponents(Json& target, const Json& components, const std::string& where) {
    if (!components.is_array()) {
      Error(where, "\"components\" must be an array");
      return;
    }
    if (!target.contains("components") || !target["components"].is_array())
      target["components"] = Json::array();
    for (const auto& c : components) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Error(where, "a component entry needs a \"type\" text; skipped");
        continue;
      }
      if (c.contains("fields") && !c["fields"].is_object()) {
        Error(where, c["type"].get<std::string>() + ": \"fields\" must be an object; skipped");
        continue;
      }
      bool merged = false;
      // Merging goes field by field and replaces whole values: {speed: 2, size: 1} with {speed: 5}
      // gives {speed: 5, size: 1}.
      for (auto& existing : target["components"])
        if (existing.is_object() && existing.contains("type") && existing["type"] == c["type"]) {
          if (c.contains("enabled")) existing["enabled"] = c["enabled"];
          if (c.contains("fields")) {
            if (!existing.contains("fields") || !existing["fields"].is_object())
              existing["fields"] = Json::object();
            for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it)
              existing["fields"][it.key()] = it.value();
          }
          merged = true;
          break;
        }
      // The appended entry is seen by the rest of this loop, so a second new entry of the same
      // type merges into it.
      if (!merged) target["components"].push_back(c);
    }
  }

  // Changes the template's JSON before objects are built from it. An empty path means the root,
  // and a path reaches only children written in this JSON, not those another template would bring
  // in.
  void ApplyOverride(Json& root, const Json& o, const std::string& instanceName) {
    if (!o.is_object()) {
      Error(instanceName, "an override must be an object; skipped");
      return;
    }
    Json* target = &root;
    std::string path;
    if (o.contains("path") && !o["path"].is_string()) {
      Error(instanceName,
            "override \"path\" must be a text, not " + o["path"].dump() + "; override skipped");
      return;
    }
    path = o.value("path", "");
    size_t start = 0;
    while (!path.empty() && start <= path.size()) {
      // "Body/Head" gives "Body", up to the slash at 4, then "Head" from 5; at each level the
      // first child with that name is taken.
      size_t slash = path.find('/', start);
      std::string part =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      Json* next = nullptr;
      if (target->contains("children") && (*target)["children"].is_array())
        for (auto& child : (*target)["children"])
          if (child.is_object() && child.contains("name") && child["name"] == part) {
            next = &child;
            break;
          }
      if (!next) {
        Error(instanceName, "override path '" + path + "' names no child of the template");
        return;
      }
      target = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    for (const char* key :
         {"name", "tag", "layer", "position", "rotation", "euler", "scale", "active"})
      if (o.contains(key)) (*target)[key] = o[key];
    if (o.contains("components")) MergeComponents(*target, o["components"], instanceName);
  }

  void ResolveAll() {
    for (auto& p : pending_) {
      GameObject* found = nullptr;
      // When "ref" is present the other forms are not tried. The scope saved with the reference
      // decides which object an id means; "child" is then looked up from that object's Transform.
      if (p.ref.contains("ref")) {
        std::string id =
            p.ref["ref"].is_string() ? p.ref["ref"].get<std::string>() : p.ref["ref"].dump();
        found = p.scope ? p.scope->Find(id) : nullptr;
        if (found && p.ref.contains("child") && p.ref["child"].is_string()) {
          Transform* t = found->GetTransform().Find(p.ref["child"].get<std::string>());
          found = t ? &t->GetGameObject() : nullptr;
        }
      } else if (p.ref.contains("path") && p.ref["path"].is_string()) {
        std::string path = p.ref["path"];
        // Objects of this load come first, so one elsewhere with the same path doesn't take the
        // reference; the engine is asked only when none matches.
        for (GameObject* g : built_)
          if (g->Path() == path) {
            found = g;
            break;
          }
        if (!found) found = engine_.FindObject(path);
      } else if (p.ref.contains("instance") && p.ref["instance"].is_number_unsigned()) {
        uint64_t id = p.ref["instance"];
        for (GameObject* g : engine_.AllObjects())
          if (g->InstanceId() == id) found = g;
      }
      if (!found)
        Log::Error(p.file + ": object '" + p.object + "': reference " + p.ref.dump() +
                   " names no object");
      // Called with null as well, after the message, so the receiver learns that nothing was
      // found.
      p.assign(found);
    }
    pending_.clear();
  }

  void Error(const std::string& object, const std::string& message) {
    Log::Error(file_ + ": " + (object.empty() ? "" : "object '" + object + "': ") + message);
  }

  std::vector<GameObject*> built_;
  Scope fileScope_;

 private:
  Engine& engine_;
  std::string file_;
  std::string objectName_;
  Scope* scope_ = &fileScope_;
  std::vector<PendingRef> pending_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<std::string> building_;  // templates being built, outermost first
};

}  // namespace detail

bool SceneLoader::BuildScene(const nlohmann::json& data, const std::string& file, Scene& scene) {
  (void)scene;
  // Checked before BeginBuild, so a refusal leaves no build open.
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
    Log::Error(file + ": a scene needs an \"objects\" array");
    return false;
  }
  detail::SceneBuilder builder(engine_, file);
  engine_.BeginBuild();
  const Json& objects = data["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    builder.Build(objects[i], nullptr, &builder.fileScope_, 0,
                  "objects[" + std::to_string(i) + "]");
  // The order matters: references need all objects in place, and objects are woken with their
  // references already filled. Entries that failed were only logged, so the result is still true.
  builder.ResolveAll();
  engine_.EndBuild();
  engine_.AwakeObjects(builder.built_);
  return true;
}

GameObject* SceneLoader::BuildTemplate(const nlohmann::json& data, const std::string& file,
                                       Transform* parent, const Vec3* position,
                                       const Quat* rotation) {
  detail::SceneBuilder builder(engine_, file);
  const nlohmann::json* root = nullptr;
  if (data.contains("object") && data["object"].is_object())
    root = &data["object"];
  else if (data.contains("objects") && data["objects"].is_array() && !data["objects"].empty())
    root = &data["objects"][0];
  if (!root) {
    Log::Error(file + ": a template needs an \"object\"");
    return nullptr;
  }
  engine_.BeginBuild();
  GameObject* go = builder.Build(*root, parent, &builder.fileScope_, 0, "object");
  // Replaces the position from the JSON, so it must follow Build; go is null when the root was
  // refused.
  if (go && position) go->GetTransform().SetPosition(*position);
  if (go && rotation) go->GetTransform().SetRotation(*rotation);
  builder.ResolveAll();
  engine_.EndBuild();
  engine_.AwakeObjects(builder.built_);
  return go;
}

// Builds a list under one parent without waking it: AwakeObjects isn't called here, and `built` is
// replaced with the created objects, nested ones included.
GameObject* SceneLoader::BuildObjects(const nlohmann::json& objects, const std::string& file,
                                      Transform* parent, std::vector<GameObject*>& built) {
  detail::SceneBuilder builder(engine_, file);
  engine_.BeginBuild();
  GameObject* first = nullptr;
  // A single object is treated as a list of one.
  const nlohmann::json list = objects.is_array() ? objects : nlohmann::json::array({objects});
  for (size_t i = 0; i < list.size(); ++i) {
    GameObject* go = builder.Build(list[i], parent, &builder.fileScope_, 0,
                                   "objects[" + std::to_string(i) + "]");
    // If entry 0 is refused, the object of entry 1 is returned; null when none could be built.
    if (!first) first = go;
  }
  builder.ResolveAll();
  engine_.EndBuild();
  built = builder.built_;
  return first;
}

}  // namespace pt
