#pragma once
#include "engine/core/Engine.h"

namespace pt {

class Input;
struct PointerEvent;

// Tells scene objects when the pointer (the mouse button or a finger) goes down or up over
// their collider: a ray from the main camera through the pointer finds the nearest collider
// (passing through triggers that listen for none of these, such as an area's invisible zone),
// and every enabled component of that collider's object that registers the method gets
// "OnMouseDown"; on release the object pressed gets "OnMouseUp", and also
// "OnMouseUpAsButton" when the pointer is still over it. Doors and buttons in the world use it.
class PointerPicker : public Service {
 public:
  explicit PointerPicker(Engine& engine);
  ~PointerPicker() override;

  // The object whose collider is under a screen point (pixels, y up), or null.
  GameObject* ObjectAt(const Vec2& screenPoint) const;

 private:
  void Pressed(const PointerEvent& event);
  void Released(const PointerEvent& event);
  static void Tell(GameObject& object, const char* method);
  static bool Listens(const GameObject& object);

  Engine& engine_;
  Input& input_;
  int pressListener_ = 0, releaseListener_ = 0;
  Handle<GameObject> pressed_;
  int pressedFinger_ = -2;
};

}  // namespace pt
