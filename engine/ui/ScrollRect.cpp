/*
 * Moves a content rect inside a view in response to drags, the wheel, inertia and edge correction.
 * Pointer handlers move the content at once, while LayoutDone applies glide and spring-back on the
 * final pass and raises the change event. Bounds expresses both boxes in the view's own space, and
 * MoveContent takes its deltas in that space too. The velocity is shared: it is measured during a
 * drag, spent after release, and cleared when a new press begins.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace pt {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
      .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}
PT_REGISTER_COMPONENT(ScrollRect);

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransform::Of(GetGameObject());
}

bool ScrollRect::Bounds(ui::Box& view, ui::Box& contentBox) const {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  view = v->Rect();
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& corner : c->WorldCorners()) {
    Vec2 p = v->WorldToLocal(corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  contentBox = {lo, hi - lo};
  return true;
}

Vec2 ScrollRect::ViewLocal(const Vec2& screen) const {
  RectTransform* v = View();
  return v ? v->WorldToLocal(Vec3(screen, 0)) : screen;
}

void ScrollRect::MoveContent(const Vec2& delta) {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c || delta == Vec2(0)) return;
  // The delta goes through world space because anchoredPosition is expressed in the space of the
  // content's parent, which may be scaled or rotated differently from the view.
  Vec3 world = v->GetTransform().TransformVector(Vec3(delta, 0));
  Transform* parent = c->GetTransform().Parent();
  Vec2 local = parent ? Vec2(parent->InverseTransformVector(world)) : Vec2(world);
  c->SetAnchoredPosition(c->anchoredPosition + local);
}

// The result is signed, so callers correct the position by moving the content by its negative.
Vec2 ScrollRect::Overflow() const {
  ui::Box view, box;
  if (!Bounds(view, box)) return Vec2(0);
  RectTransform* c = content.Get();
  Vec2 out(0);
  for (int axis = 0; axis < 2; ++axis)
    out[axis] = ui::ScrollOverflow(view.min[axis], view.size[axis], box.min[axis], box.size[axis],
                                   c->pivot[axis]);
  return out;
}

Vec2 ScrollRect::NormalizedPosition() {
  ui::Box view, box;
  if (!Bounds(view, box)) return Vec2(0);
  return Vec2(ui::NormalizedScroll(view.min.x, view.size.x, box.min.x, box.size.x),
              ui::NormalizedScroll(view.min.y, view.size.y, box.min.y, box.size.y));
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
  ui::Box view, box;
  if (!Bounds(view, box)) return;
  // Content no larger than the view has no scroll range on this axis, so the request is ignored.
  if (box.size[axis] <= view.size[axis]) return;
  Vec2 delta(0);
  delta[axis] =
      ui::ScrollOffsetFor(value, view.min[axis], view.size[axis], box.min[axis], box.size[axis]);
  MoveContent(delta);
}

void ScrollRect::SetNormalizedPosition(const Vec2& p) {
  SetNormalizedOnAxis(0, p.x);
  SetNormalizedOnAxis(1, p.y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // When this returns early dragging_ is not set, so the OnDrag calls that follow do nothing
  // unless a drag was already running.
  if (!IsActiveAndEnabled() || !content) return;
  dragging_ = true;
  pointerStart_ = ViewLocal(e.pressPosition);
  contentStart_ = content->anchoredPosition;
  // Start from where the finger went down, so the threshold distance is not lost.
  OnDrag(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  Vec2 delta = ViewLocal(e.position) - pointerStart_;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // Back to the drag's start, then along the finger, in the view's space.
  Vec2 target = contentStart_;
  // Each event rebuilds the position from the drag's start. Adding to the current position instead
  // would mix earlier edge corrections into the movement.
  c->SetAnchoredPosition(target);
  MoveContent(delta);
  if (movementType == MovementType::Unrestricted) return;
  ui::Box view, box;
  // Measured after the move above, so it reflects where the finger has just put the content.
  Vec2 over = Overflow();
  if (!Bounds(view, box)) return;
  Vec2 fix(0);
  for (int axis = 0; axis < 2; ++axis) {
    if (over[axis] == 0) continue;
    if (movementType == MovementType::Clamped)
      fix[axis] = -over[axis];
    else
      fix[axis] = -over[axis] + ui::RubberDelta(over[axis], view.size[axis]);
  }
  MoveContent(fix);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  Vec2 d = e.scrollDelta * scrollSensitivity * 20.0f;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // Wheel down scrolls a vertical list towards its end (content moves up).
  MoveContent(Vec2(d.x, -d.y));
  // Elastic content may pass the edge here; LayoutDone then springs it back.
  if (movementType == MovementType::Clamped) MoveContent(-Overflow());
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0);
}

void ScrollRect::LayoutDone(bool finalPass) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (finalPass) {
    // Unscaled time keeps scrolling alive when game time is slowed or paused.
    float dt = GetEngine().GetTime().UnscaledDeltaTime();
    if (dt > 0) {
      Vec2 over = Overflow();
      Vec2 move(0);
      for (int axis = 0; axis < 2; ++axis) {
        bool enabled = axis == 0 ? horizontal : vertical;
        if (!enabled) {
          velocity_[axis] = 0;
          continue;
        }
        // During a drag OnDrag owns the position, so neither spring nor glide may move this axis.
        if (dragging_) continue;
        if (movementType == MovementType::Clamped && over[axis] != 0) {
          move[axis] = -over[axis];
          velocity_[axis] = 0;
        } else if (movementType == MovementType::Elastic && over[axis] != 0) {
          // Spring back: most of the way within `elasticity` seconds.
          float k = 1.0f - std::exp(-dt * 3.0f / std::max(elasticity, 0.001f));
          move[axis] = -over[axis] * k;
          // The exponential never quite reaches zero, so the last half unit is closed in one step.
          if (std::abs(over[axis]) < 0.5f) move[axis] = -over[axis];
          velocity_[axis] = 0;
        } else if (inertia) {
          // The rate is the share of speed left after one second: at 0.135, a speed of 1000 drops
          // to 135, whatever the frame rate.
          velocity_[axis] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
          move[axis] = velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0;
        }
      }
      MoveContent(move);
      if (dragging_ && inertia) {
        ui::Box view, box;
        Bounds(view, box);
        Vec2 now = box.min;
        Vec2 measured = (now - prevContent_) / dt;
        // Blends in the new measurement gradually, about 17% at 60 frames per second, so one
        // uneven frame does not decide the release speed.
        velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10));
      }
    }
  }
  ui::Box view, box;
  if (!Bounds(view, box)) return;
  // Stored after this pass's own movement, so the next measurement starts from where the content
  // was left.
  prevContent_ = box.min;
  // The first report only records the boxes. Later ones raise the event when either box has
  // changed, which covers resizing as well as scrolling.
  if (!reported_ || !(view == lastView_) || !(box == lastContent_)) {
    bool first = !reported_;
    reported_ = true;
    lastView_ = view;
    lastContent_ = box;
    if (!first) onValueChanged.Invoke(NormalizedPosition());
  }
}

}  // namespace pt
