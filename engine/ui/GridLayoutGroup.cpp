/*
 * Places the active children of an object in a grid and reports the size that grid would like. The
 * cell arithmetic is done by shared functions on a plain settings struct; this code supplies the
 * child list and turns the resulting offsets into rect positions.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace pt {

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
  t.Field("padding", &GridLayoutGroup::padding)
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("childAlignment", &GridLayoutGroup::childAlignment)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
PT_REGISTER_COMPONENT(GridLayoutGroup);

ui::GridSettings GridLayoutGroup::Settings() const {
  ui::GridSettings s;
  s.padding = padding;
  s.cellSize = cellSize;
  s.spacing = spacing;
  // These casts go by number, so each enum here must keep the same values as its counterpart in
  // ui.
  s.startCorner = static_cast<ui::GridCorner>(startCorner);
  s.startAxis = static_cast<ui::GridAxis>(startAxis);
  s.childAlignment = childAlignment;
  s.constraint = static_cast<ui::GridConstraint>(constraint);
  s.constraintCount = constraintCount;
  return s;
}

namespace {
// Inactive children and those without a rect take no cell, so the ones after them move up.
// Counting and placing both use this list, which keeps the preferred size in step with the layout.
std::vector<RectTransform*> LaidOutChildren(const Transform& t) {
  std::vector<RectTransform*> out;
  for (Transform* c : t.Children())
    if (c->GetGameObject().ActiveInHierarchy())
      if (RectTransform* rt = RectTransform::Of(c->GetGameObject())) out.push_back(rt);
  return out;
}
}  // namespace

int GridLayoutGroup::CellCount() const {
  return static_cast<int>(LaidOutChildren(GetTransform()).size());
}

Vec2 GridLayoutGroup::PreferredSize() const {
  RectTransform* rt = RectTransform::Of(GetGameObject());
  return ui::GridPreferredSize(Settings(), rt ? rt->Size() : Vec2(0), CellCount());
}

void GridLayoutGroup::LayoutChildren() {
  RectTransform* rt = RectTransform::Of(GetGameObject());
  if (!rt) return;
  std::vector<RectTransform*> children = LaidOutChildren(GetTransform());
  std::vector<Vec2> cells =
      ui::GridCellOffsets(Settings(), rt->Size(), static_cast<int>(children.size()));
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    // Overwrites the child's own anchors and size, pinning it to the parent's top left corner,
    // where the cell offsets start.
    c->anchorMin = c->anchorMax = Vec2(0, 1);
    c->sizeDelta = cellSize;
    // Offsets run down while the rect's y runs up, hence the minus. A 100 x 100 cell at offset
    // (110, 0) with a centred pivot gives (160, -50).
    c->anchoredPosition =
        Vec2(cells[i].x + cellSize.x * c->pivot.x, -(cells[i].y + cellSize.y * (1 - c->pivot.y)));
  }
}

}  // namespace pt
