#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pt {

class GameObject;

// What a pointer (a finger or the mouse) is doing, handed to the handlers below. Positions are
// screen pixels, y up from the bottom-left corner.
struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, otherwise the finger id
  Vec2 position{0};
  Vec2 delta{0};          // movement since the previous frame
  Vec2 pressPosition{0};  // where the press began
  Vec2 scrollDelta{0};
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  Handle<GameObject> pointerPress;  // object that received the press
  Handle<GameObject> pointerDrag;   // object that receives the drag
  Handle<GameObject> pointerEnter;  // object under the pointer
  bool used = false;
};

// Components implement any of these to take part in pointer routing. The router looks for the
// nearest object, from the hit widget up through its parents, that has a handler of the kind,
// and delivers the event to every component on that object that implements it.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace pt
