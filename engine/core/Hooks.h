#pragma once
#include <cstdint>
#include <type_traits>

namespace pt {

// The moments of the frame a component can take part in. The engine visits a component for a
// moment only when its type overrides the matching hook.
enum Hook : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookFixedUpdate = 1u << 3,
  kHookUpdate = 1u << 4,
  kHookLateUpdate = 1u << 5,
  kHookOnDisable = 1u << 6,
  kHookOnDestroy = 1u << 7,
  kHookTrigger = 1u << 8,
  kHookCollision = 1u << 9,
  kHookVisibility = 1u << 10,
  kHookApplication = 1u << 11,
  kHookAnimatorMove = 1u << 12,
  kHookActiveState = 1u << 13,
  kHookOnGUI = 1u << 14,
  kHookAll = 0xFFFFFFFFu,
};

class Component;

// Compile-time detection of overridden hooks: `&T::Update` has type `void (Component::*)()`
// exactly when T inherits it unchanged.
#define PT_OVERRIDES(T, method) (!std::is_same_v<decltype(&T::method), decltype(&Base::method)>)

template <class T, class Base = Component>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if (PT_OVERRIDES(T, Awake)) m |= kHookAwake;
  if (PT_OVERRIDES(T, OnEnable)) m |= kHookOnEnable;
  if (PT_OVERRIDES(T, Start)) m |= kHookStart;
  if (PT_OVERRIDES(T, FixedUpdate)) m |= kHookFixedUpdate;
  if (PT_OVERRIDES(T, Update)) m |= kHookUpdate;
  if (PT_OVERRIDES(T, LateUpdate)) m |= kHookLateUpdate;
  if (PT_OVERRIDES(T, OnDisable)) m |= kHookOnDisable;
  if (PT_OVERRIDES(T, OnDestroy)) m |= kHookOnDestroy;
  if (PT_OVERRIDES(T, OnTriggerEnter) || PT_OVERRIDES(T, OnTriggerStay) ||
      PT_OVERRIDES(T, OnTriggerExit))
    m |= kHookTrigger;
  if (PT_OVERRIDES(T, OnCollisionEnter) || PT_OVERRIDES(T, OnCollisionStay) ||
      PT_OVERRIDES(T, OnCollisionExit))
    m |= kHookCollision;
  if (PT_OVERRIDES(T, OnBecameVisible) || PT_OVERRIDES(T, OnBecameInvisible)) m |= kHookVisibility;
  if (PT_OVERRIDES(T, OnApplicationPause) || PT_OVERRIDES(T, OnApplicationFocus) ||
      PT_OVERRIDES(T, OnApplicationQuit))
    m |= kHookApplication;
  if (PT_OVERRIDES(T, OnAnimatorMove)) m |= kHookAnimatorMove;
  if (PT_OVERRIDES(T, OnActiveStateChanged)) m |= kHookActiveState;
  if (PT_OVERRIDES(T, OnGUI)) m |= kHookOnGUI;
  return m;
}

}  // namespace pt
