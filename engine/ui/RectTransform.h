#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIMath.h"

namespace pt {

template <class T>
class TypeBuilder;
class Canvas;
class GameObject;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The 2D layout of a UI object: a rectangle placed by anchors in its parent's rectangle. It
// sits beside the object's Transform and writes that transform's local x and y (the pivot's
// place relative to the parent's pivot), keeping z, rotation and scale as they are.
//
// The fields may be written directly (scene data does); the transform then follows at the next
// layout pass. The setters below apply at once. Moving the Transform's local position from
// code is understood too: the anchored position is derived back from it.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  static void Reflect(TypeBuilder<RectTransform>& t);
  // The rect transform on `object`, or null. Faster than GetComponent (the layout pass asks for
  // every parent of every widget): the type has no subclasses, so its exact type is matched.
  static RectTransform* Of(const GameObject& object);

  // The parent's rect transform, or null for a root of the UI.
  RectTransform* ParentRect() const;
  // The nearest canvas on this object or its parents (null when outside any canvas).
  Canvas* GetCanvas() const;

  // Size of the rectangle, and the rectangle in this object's own space (pivot at 0, 0).
  Vec2 Size() const;
  ui::Box Rect() const { return ui::LocalRect(Size(), pivot); }
  // The local position the layout gives this object (pivot relative to the parent's pivot).
  Vec2 LayoutLocalPosition() const;

  void SetAnchoredPosition(const Vec2& p);
  void SetSizeDelta(const Vec2& s);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& p);
  // Sets the size along one axis, keeping the anchors, by changing the size delta.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Places the pivot at a local position (z is kept as given), updating the anchored position.
  void SetLocalPosition(const Vec3& p);
  Vec3 LocalPosition() const;
  // Stretches to fill the parent. `offsetMin` is the lower-left corner's offset from the
  // parent's, `offsetMax` the upper-right's (negative values inset it).
  void Stretch(const Vec2& offsetMin = Vec2(0), const Vec2& offsetMax = Vec2(0));

  // Corners in world space: bottom-left, top-left, top-right, bottom-right. Under a
  // screen-space canvas world space is screen pixels, y up.
  std::array<Vec3, 4> WorldCorners() const;
  // The axis-aligned screen box of the corners.
  ui::Box WorldBox() const;
  // A world point in this object's own space (x and y of the result).
  Vec2 WorldToLocal(const Vec3& world) const;
  bool ContainsWorldPoint(const Vec2& world) const;

  // Writes the transform from the layout, first adopting a local position moved from code.
  void ApplyLayout();

 private:
  void WriteTransform();
  Vec2 lastWritten_{0};
  bool written_ = false;
};

}  // namespace pt
