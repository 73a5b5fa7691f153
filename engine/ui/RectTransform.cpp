/*
 * Computes a UI rectangle from its anchors, pivot and size delta, and keeps the object's Transform
 * in step with it. Sizes and positions are worked out on demand from the parent's rect, so nothing
 * here caches a size. Setters change the fields and go through WriteTransform, which remembers the
 * position it wrote; ApplyLayout compares that memory with the Transform to notice moves made
 * elsewhere.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace pt {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
PT_REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::Of(const GameObject& object) {
  static const TypeInfo* const info = &TypeRegistry::Get().InfoFor<RectTransform>();
  for (const auto& c : object.Components())
    if (&c->Type() == info && c->IsAlive()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? Of(parent->GetGameObject()) : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

// Recurses up to the nearest ancestor whose parent has no rect transform. With a parent 800 wide,
// anchors 0 to 1 and a size delta of -20, the width is 780.
Vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return sizeDelta;
  return (anchorMax - anchorMin) * parent->Size() + sizeDelta;
}

Vec2 RectTransform::LayoutLocalPosition() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return anchoredPosition;
  return ui::PlaceRect(parent->Size(), parent->pivot, anchorMin, anchorMax, pivot, anchoredPosition,
                       sizeDelta)
      .localPosition;
}

// Setters come straight here, so a Transform move that ApplyLayout has not yet adopted is
// overwritten.
void RectTransform::WriteTransform() {
  Vec2 p = LayoutLocalPosition();
  Transform& t = GetTransform();
  Vec3 current = t.LocalPosition();
  if (current.x != p.x || current.y != p.y) t.SetLocalPosition(Vec3(p, current.z));
  // Stored even when the Transform already matched, because ApplyLayout compares against this
  // exact value.
  lastWritten_ = p;
  written_ = true;
}

void RectTransform::ApplyLayout() {
  Vec3 current = GetTransform().LocalPosition();
  // Before the first write there is nothing to compare with, so the layout fields win over
  // whatever position the Transform started with.
  if (written_ && (current.x != lastWritten_.x || current.y != lastWritten_.y)) {
    // Someone moved the transform itself: that position wins.
    SetLocalPosition(current);
    return;
  }
  WriteTransform();
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
  anchoredPosition = p;
  WriteTransform();
}

void RectTransform::SetSizeDelta(const Vec2& s) {
  sizeDelta = s;
  WriteTransform();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  anchorMin = min;
  anchorMax = max;
  WriteTransform();
}

void RectTransform::SetPivot(const Vec2& p) {
  pivot = p;
  WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  const RectTransform* parent = ParentRect();
  float parentSize = parent ? parent->Size()[i] : 0.0f;
  // Solves Size() for the delta: for a size of 500 in an 800 wide parent with anchors 0.25 to
  // 0.75, the anchors give 400 and the delta becomes 100.
  sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
  WriteTransform();
}

void RectTransform::SetLocalPosition(const Vec3& p) {
  const RectTransform* parent = ParentRect();
  if (parent)
    anchoredPosition =
        ui::AnchoredFromLocal(parent->Size(), parent->pivot, anchorMin, anchorMax, pivot, Vec2(p));
  else
    anchoredPosition = Vec2(p);
  GetTransform().SetLocalPosition(p);
  // Recording the position as written keeps the next ApplyLayout from taking it for an outside
  // move.
  lastWritten_ = Vec2(p);
  written_ = true;
}

Vec3 RectTransform::LocalPosition() const {
  return GetTransform().LocalPosition();
}

void RectTransform::Stretch(const Vec2& offsetMin, const Vec2& offsetMax) {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  // With the rect spanning the parent, the size delta and anchored position follow from the
  // margins on each side.
  sizeDelta = offsetMax - offsetMin;
  // With margins 10 and -30 and a pivot of 0.5, the size delta is -40 and the position -10, the
  // shift of the rect's centre.
  anchoredPosition = offsetMin * (Vec2(1) - pivot) + offsetMax * pivot;
  WriteTransform();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  ui::Box r = Rect();
  const Mat4& m = GetTransform().LocalToWorldMatrix();
  // m * (x, y, 0, 1), in the order the full product adds its terms.
  auto at = [&](float x, float y) { return Vec3(m[0] * x + m[1] * y + m[3]); };
  Vec2 hi = r.Max();
  return {at(r.min.x, r.min.y), at(r.min.x, hi.y), at(hi.x, hi.y), at(hi.x, r.min.y)};
}

ui::Box RectTransform::WorldBox() const {
  auto corners = WorldCorners();
  // A rotated rect can have its extremes at any corner, so all four are folded in from an inverted
  // starting box.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return {lo, hi - lo};
}

Vec2 RectTransform::WorldToLocal(const Vec3& world) const {
  return Vec2(GetTransform().InverseTransformPoint(world));
}

bool RectTransform::ContainsWorldPoint(const Vec2& world) const {
  // Testing in local space means a rotated or scaled rect is matched by its real shape, not by its
  // WorldBox.
  return Rect().Contains(WorldToLocal(Vec3(world, 0)));
}

}  // namespace pt
