#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace pt {

class Graphic;
class Input;
class Component;

// Routes the mouse and fingers to the UI in the UIEvents phase: the topmost raycast target
// under a pointer decides; from it up through the parents the nearest object with a handler of
// each kind receives enter/exit, down/up, click and begin-drag/drag/end-drag. A drag that
// starts on another object than the press cancels the click (a button inside a scroll view).
// Also applies the input script's "click" lines.
class EventSystem : public Service {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  // Pixels a pressed pointer must move before a drag begins.
  static constexpr float kDragThreshold = 10;
  static constexpr int kMouse = -1;

  // Whether the pointer (the mouse, or a finger by id) is over a raycast target now.
  bool IsPointerOverGameObject(int pointerId = kMouse) const;
  // Whether the mouse or any finger on the screen is over a raycast target.
  bool IsPointerOverUI() const;
  // The object under a pointer from the last routing, null when none.
  GameObject* HoveredObject(int pointerId = kMouse) const;

  // Presses and releases the control on `object` as a tap would (down, up, click); false with
  // `why` filled when it cannot be clicked (no button or toggle, inactive, not interactable).
  bool Click(GameObject& object, std::string& why);

  // Routing for the current frame's input, now (the UIEvents phase calls this).
  void Process();

  // Handler lookup and delivery, also for components that forward events.
  template <class I>
  static GameObject* FindHandler(GameObject* start);
  template <class I, class F>
  static bool Execute(GameObject* object, F&& call);

 private:
  struct Pointer {
    Handle<GameObject> enter, press, click, drag;
    Vec2 position{0}, pressPosition{0};
    bool held = false, dragging = false, present = false;
  };
  void Route(int id, const Vec2& position, bool downEdge, bool held, bool upEdge, bool gone);
  void SetEnter(Pointer& p, GameObject* hit, PointerEventData& e);
  bool NeedsLayout(const Input& input) const;
  PointerEventData MakeData(int id, const Pointer& p) const;

  Engine& engine_;
  int hook_ = 0;
  std::map<int, Pointer> pointers_;
  std::vector<Handle<GameObject>> scriptedClicks_;
};

template <class I>
GameObject* EventSystem::FindHandler(GameObject* start) {
  for (GameObject* o = start; o;) {
    if (o->ActiveInHierarchy())
      for (auto& c : o->Components())
        if (c->IsAlive() && c->IsEnabled() && dynamic_cast<I*>(c.get())) return o;
    Transform* parent = o->GetTransform().Parent();
    o = parent ? &parent->GetGameObject() : nullptr;
  }
  return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* object, F&& call) {
  if (!object || !object->ActiveInHierarchy()) return false;
  std::vector<Handle<Component>> targets;
  for (auto& c : object->Components())
    if (c->IsAlive() && c->IsEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (auto& h : targets)
    if (Component* c = h.Get()) call(*dynamic_cast<I*>(c));
  return !targets.empty();
}

}  // namespace pt
