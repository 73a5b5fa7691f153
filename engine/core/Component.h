#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Hooks.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace pt {
namespace detail {
class SceneBuilder;
}

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct TypeInfo;

// Base of every component. Override the hooks a type needs; the engine calls only those.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const TypeInfo& Type() const { return *type_; }
  const std::string& TypeName() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  // --- Hooks -------------------------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnAnimatorMove() {}
  // Immediate-mode drawing, once a frame at the overlay moment (headless too): draw with
  // Draw2D::DrawTexture.
  virtual void OnGUI() {}
  // For engine modules that keep lists of what is live (renderers, colliders): told at once
  // when the component starts or stops being active and enabled; being destroyed counts as
  // stopping. It comes before OnEnable and before OnDisable, and runs no game code.
  virtual void OnActiveStateChanged(bool /*activeAndEnabled*/) {}

  // Extra keys for this component's entry in the state dump, beside "fields" (an animator adds
  // its parameters and state).
  virtual void DumpState(nlohmann::json& /*entry*/) const {}

  // --- Delayed calls by method name (scaled game time) -------------------------------------
  void Invoke(const std::string& method, double delay);
  void InvokeRepeating(const std::string& method, double firstDelay, double interval);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;
  bool IsInvoking() const;

  // --- Routines -----------------------------------------------------------------------------
  // Runs the routine at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  // Starts a registered routine method by name (with an optional argument).
  RoutineHandle StartCoroutine(const std::string& method, const Value& arg = {});
  void StopCoroutine(const RoutineHandle& routine);
  void StopAllCoroutines();

  // Calls a registered method by name; false (and an error line) when there is none.
  bool CallMethod(const std::string& method, const Value& arg = {});

  // --- Convenience lookups on the same object -------------------------------------------------
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  bool CompareTag(const std::string& tag) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class detail::SceneBuilder;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyDone_ = false;
  bool activeStateSent_ = false;             // OnActiveStateChanged(true) told and (false) not yet
  uint64_t order_ = 0;                       // creation order, for stable iteration
  int32_t listIndex_[4] = {-1, -1, -1, -1};  // slots in the engine's per-frame dispatch lists
};

}  // namespace pt
