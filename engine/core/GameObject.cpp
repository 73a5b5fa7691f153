/*
 * Keeps a scene object's tag, layer, active state, scene and components consistent, while creation
 * and searches go to the thread's current engine. The effective active state is cached in
 * activeInHierarchy_, and RefreshActive carries it down the tree after SetActive or a change of
 * parent. Components enter through Attach, which fills in their bookkeeping before the engine
 * hears of them. Moving between scenes updates both the roots_ lists and the scene_ pointers of
 * the whole subtree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pt {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Engine::Current().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  return Engine::Current().FindObject(nameOrPath);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return Engine::Current().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  return Engine::Current().FindGameObjectsWithTag(tag);
}

void GameObject::SetTag(const std::string& tag) {
  if (!engine_->GetSettings().HasTag(tag)) {
    Log::Error("GameObject.SetTag: tag '" + tag + "' is not defined (object '" + name_ + "')");
    return;
  }
  tag_ = tag;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject.SetLayer: layer " + std::to_string(layer) +
               " is outside 0..31 (object '" + name_ + "')");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  transform_->NotifyChanged();
}

void GameObject::SetActive(bool active) {
  if (!IsAlive() || activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(true);
}

// Reads the parent's cached flag, so parents must be refreshed before children; the recursion
// keeps that order. With the parent off, a child whose activeSelf_ is true becomes inactive, and
// it returns when the parent does.
void GameObject::RefreshActive(bool notify) {
  Transform* parent = transform_->Parent();
  bool now = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    // Stored before the engine is told, so code run from that call sees the new state.
    activeInHierarchy_ = now;
    if (notify) engine_->OnActiveChanged(*this, now);
  }
  for (Transform* child : transform_->Children()) child->GetGameObject().RefreshActive(notify);
}

std::string GameObject::Path() const {
  std::string path = name_;
  // Prepends each ancestor: "C", then "B/C", then "A/B/C".
  for (Transform* t = transform_->Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type || !type->create) {
    Log::Error("AddComponent: unknown component type '" + typeName + "' (object '" + name_ + "')");
    return nullptr;
  }
  return Attach(type->create(), type);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  if (!IsAlive()) {
    Log::Error("AddComponent: object '" + name_ + "' is destroyed");
    return nullptr;
  }
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->type_ = type;
  raw->hooks_ = type->hooks;
  raw->order_ = engine_->NextOrder();
  components_.push_back(std::move(component));
  // Comes last because creation hooks may run at once and need the owner, type and order set.
  engine_->OnComponentAttached(*raw);
  return raw;
}

Component* GameObject::GetComponent(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->IsAlive() && c->Type().IsA(typeName)) return c.get();
  return nullptr;
}

void GameObject::DontDestroyOnLoad() {
  if (transform_->Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects ('" + name_ + "')");
    return;
  }
  Scene* persistent = engine_->PersistentScene();
  // Returning here keeps the object from being listed twice among the persistent roots.
  if (scene_ == persistent) return;
  if (scene_) std::erase(scene_->roots_, this);
  scene_ = persistent;
  persistent->roots_.push_back(this);
  for (auto* t : GetComponentsInChildren<Transform>(true)) t->GetGameObject().scene_ = persistent;
}

// Gives 0 without a scene; an object not among the roots gets their count, so 3 when there are
// three.
int GameObject::RootIndex() const {
  if (!scene_) return 0;
  auto it = std::find(scene_->roots_.begin(), scene_->roots_.end(), this);
  return static_cast<int>(it - scene_->roots_.begin());
}

// Expects the transform to hold its new parent already. An object left without a parent joins the
// end of the active scene's roots.
void GameObject::OnParentChanged() {
  Transform* parent = transform_->Parent();
  Scene* newScene = parent ? parent->GetGameObject().scene_ : engine_->ActiveScene();
  if (scene_) std::erase(scene_->roots_, this);
  if (!parent && newScene) newScene->roots_.push_back(this);
  if (newScene != scene_)
    for (auto* t : GetComponentsInChildren<Transform>(true)) t->GetGameObject().scene_ = newScene;
  scene_ = newScene;
  RefreshActive(true);
}

void GameObject::RemoveDeadComponents() {
  // Frees the dead components, so raw pointers to them are invalid afterwards.
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
}

}  // namespace pt
