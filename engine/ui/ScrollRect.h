#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UILayoutElement.h"
#include "engine/ui/UIMath.h"

namespace pt {

template <class T>
class TypeBuilder;
class RectTransform;

// A scroll view: `content` moves inside `viewport` (this object's rect when unset) by dragging
// and the mouse wheel, along the enabled axes. Normalised positions run 0..1 per axis (0 left
// or bottom, 1 right or top). Elastic content springs back past the edges, clamped content
// stops at them; with inertia it glides on after release. `onValueChanged` is raised with the
// normalised position whenever the content moves or changes size. Begin-drag and end-drag
// reach every component on this object that handles them (a paged carousel beside it).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IUILayoutElement {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Event<Vec2> onValueChanged;

  static void Reflect(TypeBuilder<ScrollRect>& t);

  Vec2 NormalizedPosition();
  void SetNormalizedPosition(const Vec2& p);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(1, v); }
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(const Vec2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LayoutDone(bool finalPass) override;
  void OnDisable() override;

 private:
  RectTransform* View() const;
  // View and content boxes in the view's own space.
  bool Bounds(ui::Box& view, ui::Box& contentBox) const;
  // Moves the content by `delta` in the view's space.
  void MoveContent(const Vec2& delta);
  // How far the content must move back to sit within the view, per axis.
  Vec2 Overflow() const;
  void SetNormalizedOnAxis(int axis, float value);
  Vec2 ViewLocal(const Vec2& screen) const;

  bool dragging_ = false;
  Vec2 velocity_{0};
  Vec2 pointerStart_{0};
  Vec2 contentStart_{0};
  Vec2 prevContent_{0};
  bool reported_ = false;
  ui::Box lastView_, lastContent_;
};

}  // namespace pt
