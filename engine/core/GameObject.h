#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace pt {
namespace detail {
class SceneBuilder;
}

class Scene;

// A scene object: name, tag, layer, active flag, one transform and any number of components.
// Created and owned by the engine; refer to it through Handle<GameObject>.
class GameObject : public Object {
 public:
  ~GameObject() override;

  // Creates an object in the active scene (or under `parent`, in the parent's scene).
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // Finds an active object by name, or by a path "Root/Child/Grandchild".
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& Tag() const { return tag_; }
  void SetTag(const std::string& tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Engine& GetEngine() const { return *engine_; }
  Scene* GetScene() const { return scene_; }
  // "Root/Child/This" through the hierarchy.
  std::string Path() const;

  // Adds a component of a registered or code-only type. Its creation hook runs at once when
  // the object is active (as for objects built by a scene load, after the whole scene exists).
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // By registered type name; null and an error line when the name is unknown.
  Component* AddComponent(const std::string& typeName);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  Component* GetComponent(const std::string& typeName) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Keeps the object (it must be a root) alive across scene loads.
  void DontDestroyOnLoad();

  // Engine internals.
  int RootIndex() const;
  void OnParentChanged();
  uint64_t Order() const { return order_; }

 private:
  friend class Engine;
  friend class detail::SceneBuilder;
  friend class SceneLoader;
  GameObject(Engine& engine, std::string name);
  Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type);
  void RefreshActive(bool notify);
  void RemoveDeadComponents();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  Engine* engine_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;  // inside a scene build: creation hooks wait for the whole scene
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t order_ = 0;
};

}  // namespace pt

#include "engine/core/GameObject.inl"
