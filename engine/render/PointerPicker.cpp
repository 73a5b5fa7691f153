/*
 * Turns pointer presses and releases into OnMouseDown, OnMouseUp and OnMouseUpAsButton calls on
 * scene objects. Pressed finds the object with a ray from the main camera and remembers it
 * together with the finger; Released answers only that finger and speaks to the remembered object,
 * wherever the pointer is by then. Both call through Tell, which reaches the enabled components
 * that have the method.
 */
#include "engine/render/PointerPicker.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace pt {

PointerPicker::PointerPicker(Engine& engine) : engine_(engine), input_(engine.GetService<Input>()) {
  pressListener_ = input_.AddPointerPressListener([this](const PointerEvent& e) { Pressed(e); });
  releaseListener_ =
      input_.AddPointerReleaseListener([this](const PointerEvent& e) { Released(e); });
}

PointerPicker::~PointerPicker() {
  // The listeners capture `this`, so they must go when the picker does, and Input has to outlive
  // it.
  input_.RemovePointerListener(pressListener_);
  input_.RemovePointerListener(releaseListener_);
}

GameObject* PointerPicker::ObjectAt(const Vec2& screenPoint) const {
  Camera* camera = engine_.GetService<RenderSystem>().MainCamera();
  if (!camera) return nullptr;
  Ray ray = camera->ScreenPointToRay(screenPoint);
  float range = camera->farClipPlane - camera->nearClipPlane;
  // A trigger nobody taps (a zone round a sled or a stall) lets the tap through to what is
  // behind it; a solid collider or a trigger that listens takes it.
  for (const RaycastHit& hit :
       Physics::RaycastAll(ray.origin, ray.direction, range, kDefaultRaycastLayers,
                           QueryTriggerInteraction::Collide)) {
    if (!hit.collider) continue;
    GameObject& object = hit.collider->GetGameObject();
    // A solid collider ends the search even when nothing on it listens, so it shields what lies
    // behind.
    if (!hit.collider->isTrigger || Listens(object)) return &object;
  }
  return nullptr;
}

bool PointerPicker::Listens(const GameObject& object) {
  for (const auto& c : object.Components())
    for (const char* method : {"OnMouseDown", "OnMouseUp", "OnMouseUpAsButton"})
      if (c->IsAlive() && c->Type().FindMethod(method)) return true;
  return false;
}

void PointerPicker::Tell(GameObject& object, const char* method) {
  // Handles are gathered first because a called method may destroy components or change the list;
  // each is looked up again just before its call.
  std::vector<Handle<Component>> targets;
  for (const auto& c : object.Components())
    if (c->IsAlive() && c->IsEnabled() && c->Type().FindMethod(method))
      targets.emplace_back(c.get());
  for (auto& target : targets)
    if (Component* c = target.Get(); c && c->GetGameObject().ActiveInHierarchy())
      c->CallMethod(method);
}

// If the held object is destroyed, its handle reads null and the next press is accepted without a
// release.
void PointerPicker::Pressed(const PointerEvent& event) {
  // One pointer at a time, as with a mouse: a second finger does not press another object.
  if (pressed_.Get()) return;
  if (input_.PointerBlocked(event.position)) return;
  GameObject* object = ObjectAt(event.position);
  if (!object) return;
  pressed_ = object;
  pressedFinger_ = event.fingerId;
  Tell(*object, "OnMouseDown");
}

void PointerPicker::Released(const PointerEvent& event) {
  Handle<GameObject> held = pressed_;
  if (!held.Get() || event.fingerId != pressedFinger_) return;
  pressed_.Reset();
  // Worked out before OnMouseUp, whose handler may move or destroy the object. A press that slides
  // off before lifting gets OnMouseUp alone.
  bool stillOver = ObjectAt(event.position) == held.Get();
  Tell(*held.Get(), "OnMouseUp");
  if (stillOver && held.Get()) Tell(*held.Get(), "OnMouseUpAsButton");
}

}  // namespace pt
