/*
 * Gives a component its reach into the engine: tag and transform questions go to the owning
 * object, while delayed calls and routines go to the engine's Scheduler with the component itself
 * as owner. Methods called by name are looked up through the component's type. All of this works
 * through gameObject_ and type_, which start out null, so a component's constructor must not call
 * these methods.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace pt {

Transform& Component::GetTransform() const {
  return gameObject_->GetTransform();
}
Engine& Component::GetEngine() const {
  return gameObject_->GetEngine();
}
const std::string& Component::TypeName() const {
  return type_->name;
}
bool Component::CompareTag(const std::string& tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A dead component keeps the new flag but sends no hooks; ReleaseDead delivers its last
  // OnDisable.
  if (IsAlive()) GetEngine().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && enabled_ && gameObject_->ActiveInHierarchy();
}

void Component::Invoke(const std::string& method, double delay) {
  // The -1 interval sets a one-time call apart from InvokeRepeating, which lets only intervals
  // above 0 through.
  GetEngine().GetScheduler().Invoke(*this, method, delay, -1.0);
}

void Component::InvokeRepeating(const std::string& method, double firstDelay, double interval) {
  if (interval <= 0) {
    Log::Error("InvokeRepeating: interval must be above 0 (method '" + method + "' of " +
               TypeName() + ")");
    return;
  }
  GetEngine().GetScheduler().Invoke(*this, method, firstDelay, interval);
}

void Component::CancelInvoke() {
  // A null method name stands for all of this component's calls; the overload below passes the
  // address of one name.
  GetEngine().GetScheduler().CancelInvoke(*this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
  GetEngine().GetScheduler().CancelInvoke(*this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
  return GetEngine().GetScheduler().IsInvoking(*this, &method);
}
bool Component::IsInvoking() const {
  return GetEngine().GetScheduler().IsInvoking(*this, nullptr);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!IsAlive()) return {};
  if (!gameObject_->ActiveInHierarchy()) {
    Log::Error("StartCoroutine: object '" + gameObject_->Name() +
               "' is inactive, so its routines cannot run");
    return {};
  }
  return GetEngine().GetScheduler().Start(*this, std::move(routine));
}

RoutineHandle Component::StartCoroutine(const std::string& method, const Value& arg) {
  const MethodInfo* m = type_->FindMethod(method);
  if (!m || !m->start) {
    Log::Error("StartCoroutine: " + TypeName() + " has no routine '" + method + "' (object '" +
               gameObject_->Name() + "')");
    return {};
  }
  return StartCoroutine(m->start(*this, arg));
}

void Component::StopCoroutine(const RoutineHandle& routine) {
  GetEngine().GetScheduler().Stop(routine);
}

void Component::StopAllCoroutines() {
  GetEngine().GetScheduler().StopAll(*this);
}

bool Component::CallMethod(const std::string& method, const Value& arg) {
  if (!IsAlive()) return false;
  const MethodInfo* m = type_->FindMethod(method);
  if (!m) {
    Log::Error("No method '" + method + "' on " + TypeName() + " (object '" + gameObject_->Name() +
               "')");
    return false;
  }
  // A plain method is preferred over a routine. True means the method was found: StartCoroutine
  // still refuses a routine on an inactive object, yet this returns true.
  if (m->call)
    m->call(*this, arg);
  else
    StartCoroutine(m->start(*this, arg));
  return true;
}

}  // namespace pt
