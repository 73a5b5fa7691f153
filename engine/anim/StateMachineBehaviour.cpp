/*
 * Creates state behaviours from controller data. Create looks the type up in the registry, builds
 * an instance through the type's factory and passes each JSON field to its setter, with
 * BehaviourLoadContext answering requests for scene objects. Problems are added to `errors`, and
 * only an unknown type yields null.
 */
#include "engine/anim/StateMachineBehaviour.h"

namespace pt {
namespace {

// Behaviours live in controller data, which cannot point at scene objects.
class BehaviourLoadContext : public LoadContext {
 public:
  BehaviourLoadContext(std::string file, std::string object)
      : file_(std::move(file)), object_(std::move(object)) {}
  void ResolveObject(const Json&, std::function<void(GameObject*)> assign) override {
    unresolved = true;
    // The setter gets its answer at once, as null; the flag lets Create report it after the loop.
    assign(nullptr);
  }
  const std::string& File() const override { return file_; }
  const std::string& ObjectName() const override { return object_; }
  bool unresolved = false;

 private:
  std::string file_, object_;
};

}  // namespace

const std::string& StateMachineBehaviour::TypeName() const {
  static const std::string unknown = "StateMachineBehaviour";
  return type_ ? type_->name : unknown;
}

const BehaviourField* BehaviourType::FindField(const std::string& n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

BehaviourRegistry& BehaviourRegistry::Get() {
  // Built on the first call, so it also works while other static objects are still being
  // initialised.
  static BehaviourRegistry registry;
  return registry;
}

const BehaviourType* BehaviourRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::unique_ptr<StateMachineBehaviour> BehaviourRegistry::Create(
    const std::string& name, const Json& fields, const std::string& where,
    std::vector<std::string>& errors) const {
  const BehaviourType* type = Find(name);
  if (!type) {
    errors.push_back(where + ": unknown state behaviour type \"" + name + "\"");
    return nullptr;
  }
  auto behaviour = type->create();
  behaviour->type_ = type;
  // Null fields are no error: the behaviour stays as its factory made it.
  if (fields.is_null()) return behaviour;
  if (!fields.is_object()) {
    errors.push_back(where + ", behaviour \"" + name + "\": \"fields\" must be an object");
    return behaviour;
  }
  BehaviourLoadContext ctx(where, name);
  for (auto& [key, value] : fields.items()) {
    const BehaviourField* field = type->FindField(key);
    if (!field) {
      errors.push_back(where + ", behaviour \"" + name + "\": unknown field \"" + key + "\"");
      // An unknown or rejected field costs one message, and the loop goes on with the remaining
      // ones.
      continue;
    }
    std::string error;
    if (!field->set(*behaviour, value, ctx, error))
      errors.push_back(where + ", behaviour \"" + name + "\", field \"" + key + "\": " + error);
  }
  // One message covers the behaviour, however many of its fields asked for an object.
  if (ctx.unresolved)
    errors.push_back(where + ", behaviour \"" + name +
                     "\": controller data cannot refer to scene objects");
  return behaviour;
}

}  // namespace pt
