/*
 * Recycles a fixed set of cells by moving a whole line at a time to the other end of the content.
 * InitChildren runs a frame after Start or SetAmount: the first pass records the designed layout
 * and listens to the scroll view, later passes restore that layout, and both then fill the cells
 * from item 0. From there each scroll report goes through UpdateChildren, which picks a direction
 * by comparing the content's position with startPosition. The order of children, realIndex and the
 * content's size must change together, since the next recycle derives its edges and item numbers
 * from them.
 */
#include "game/ui/UIScrollLoop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

PT_REGISTER_COMPONENT(UIScrollLoop);

void UIScrollLoop::Reflect(pt::TypeBuilder<UIScrollLoop>& t) {
  using U = UIScrollLoop;
  t.Field("minAmount", &U::minAmount)
      .Field("rectTransform", &U::rectTransform)
      .Field("gridLayoutGroup", &U::gridLayoutGroup)
      .Field("contentSizeFitter", &U::contentSizeFitter)
      .Field("scrollRect", &U::scrollRect)
      .Field("children", &U::children)
      .Field("startPosition", &U::startPosition)
      .Field("amount", &U::amount)
      .Field("realIndex", &U::realIndex)
      .Field("hasInit", &U::hasInit)
      .Field("gridLayoutSize", &U::gridLayoutSize)
      .Field("gridLayoutPos", &U::gridLayoutPos)
      .Method("SetAmount", &U::SetAmount)
      .Method("UpdateChildren", &U::UpdateChildren)
      .Method("InitChildren", &U::InitChildren);
}

void UIScrollLoop::Start() {
  StartCoroutine(InitChildren());
}

void UIScrollLoop::OnDestroy() {
  // The listener is removed from the view it was added to, which listened_ keeps apart from the
  // public scrollRect field.
  if (pt::ScrollRect* view = listened_.Get()) view->onValueChanged.RemoveListener(listener_);
  listened_.Reset();
  listener_ = 0;
}

// Changing the count rewinds the list to its first item. The refill happens a frame later, not
// during this call.
void UIScrollLoop::SetAmount(int count) {
  amount = count;
  StartCoroutine(InitChildren());
}

bool UIScrollLoop::Vertical() const {
  const pt::GridLayoutGroup* grid = gridLayoutGroup.Get();
  return grid && grid->constraint == pt::GridLayoutGroup::Constraint::FixedColumnCount;
}

int UIScrollLoop::LineCount() const {
  const pt::GridLayoutGroup* grid = gridLayoutGroup.Get();
  return grid ? grid->constraintCount : 0;
}

// Follows sibling order, so the front is the first cell of the first line and the back is the last
// cell of the last line. Both recycle methods rely on this.
void UIScrollLoop::RebuildChildren() {
  children.clear();
  for (pt::Transform* child : GetTransform().Children())
    if (pt::RectTransform* cell = pt::RectTransform::Of(child->GetGameObject()))
      children.emplace_back(cell);
}

// A negative amount shrinks the content. Only the scroll axis changes.
void UIScrollLoop::Grow(float amountOnAxis) {
  pt::RectTransform* content = rectTransform.Get();
  if (!content) return;
  const pt::RectAxis axis = Vertical() ? pt::RectAxis::Vertical : pt::RectAxis::Horizontal;
  const pt::Vec2 size = content->Size();
  content->SetSizeWithCurrentAnchors(axis, (Vertical() ? size.y : size.x) + amountOnAxis);
}

pt::Routine UIScrollLoop::InitChildren() {
  co_await pt::NextFrame();  // the grid has placed the cells by then
  if (!hasInit) {
    rectTransform = pt::RectTransform::Of(GetGameObject());
    gridLayoutGroup = GetComponent<pt::GridLayoutGroup>();
    contentSizeFitter = GetComponent<pt::ContentSizeFitter>();
    // Left on, the grid and the fitter would lay out the cells and size the content again, undoing
    // the positions and sizes set by hand below.
    if (gridLayoutGroup) gridLayoutGroup->SetEnabled(false);
    if (contentSizeFitter) contentSizeFitter->SetEnabled(false);
    if (rectTransform) {
      // Taken before the content is resized for the item count, so that a later pass can return to
      // the designed size and position.
      gridLayoutPos = rectTransform->anchoredPosition;
      gridLayoutSize = rectTransform->Size();
    }
    pt::Transform* viewport = GetTransform().Parent();
    pt::Transform* view = viewport ? viewport->Parent() : nullptr;
    scrollRect = view ? view->GetGameObject().GetComponent<pt::ScrollRect>() : nullptr;
    if (pt::ScrollRect* s = scrollRect.Get()) {
      listened_ = s;
      // The listener holds a handle instead of a bare pointer, so a report that arrives after this
      // component is gone does nothing.
      listener_ = s->onValueChanged.AddListener([self = pt::Handle<UIScrollLoop>(this)](pt::Vec2) {
        if (self) self->UpdateChildren();
      });
    } else {
      pt::Log::Warning("UIScrollLoop: '" + GetGameObject().Path() +
                       "' has no scroll view two levels up; the list does not recycle");
    }
    for (pt::Transform* child : GetTransform().Children())
      if (pt::RectTransform* cell = pt::RectTransform::Of(child->GetGameObject())) {
        childsAnchoredPosition[cell] = cell->anchoredPosition;
        childsSiblingIndex[cell] = child->GetSiblingIndex();
      }
  } else {
    if (pt::RectTransform* content = rectTransform.Get()) {
      content->SetAnchoredPosition(gridLayoutPos);
      content->SetSizeWithCurrentAnchors(pt::RectAxis::Horizontal, gridLayoutSize.x);
      content->SetSizeWithCurrentAnchors(pt::RectAxis::Vertical, gridLayoutSize.y);
    }
    children.clear();
    realIndex = -1;
    // Sibling indexes first (a cell moved earlier would shift the others), then positions.
    std::vector<std::pair<int, pt::Transform*>> bySibling;
    for (pt::Transform* child : GetTransform().Children())
      if (pt::RectTransform* cell = pt::RectTransform::Of(child->GetGameObject())) {
        auto found = childsSiblingIndex.find(cell);
        if (found != childsSiblingIndex.end()) bySibling.emplace_back(found->second, child);
      }
    std::sort(bySibling.begin(), bySibling.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Ascending order leaves the cells already placed undisturbed. If cells 0, 1, 2 now stand as
    // 2, 0, 1, placing 0 gives 0, 2, 1, and placing 1 gives 0, 1, 2.
    for (auto& [index, child] : bySibling) child->SetSiblingIndex(index);
    for (pt::Transform* child : GetTransform().Children()) {
      pt::RectTransform* cell = pt::RectTransform::Of(child->GetGameObject());
      if (!cell) continue;
      auto found = childsAnchoredPosition.find(cell);
      if (found != childsAnchoredPosition.end())
        cell->SetAnchoredPosition(found->second);
      else
        pt::Log::Error("childsAnchoredPosition no contain " + child->GetGameObject().Name());
    }
  }

  RebuildChildren();
  // The callback runs for all cells, even those whose index is at or past amount and which are
  // switched off just below, so it must cope with such an index.
  for (size_t i = 0; i < children.size(); ++i) {
    pt::RectTransform* cell = children[i].Get();
    if (!cell) continue;
    cell->GetGameObject().SetActive(true);
    UpdateChildrenCallback(static_cast<int>(i), cell->GetTransform());
  }
  if (rectTransform) startPosition = rectTransform->anchoredPosition;
  hasInit = true;
  const int cells = static_cast<int>(children.size());
  realIndex = cells - 1;

  for (int i = 0; i < minAmount && i < cells; ++i)
    if (pt::RectTransform* cell = children[static_cast<size_t>(i)].Get())
      cell->GetGameObject().SetActive(i < amount);

  // Rows (or columns) the items do not fill come off the content, so the view stops at the
  // last item. A constraint count of 0 has no lines to count.
  const int perLine = LineCount();
  // With minAmount 12, amount 5 and 3 per line, 7 / 3 gives 2 empty lines; a cell height of 100
  // and a spacing of 10 then take 220 off the content. A partly filled line stays, as the division
  // rounds down. With more items than minAmount the result is never positive, and the content
  // grows through recycling instead.
  const int emptyLines = perLine != 0 ? (minAmount - amount) / perLine : 0;
  if (emptyLines > 0 && gridLayoutGroup) {
    const pt::GridLayoutGroup& grid = *gridLayoutGroup;
    const int axis = Vertical() ? 1 : 0;
    Grow(-static_cast<float>(emptyLines) * (grid.cellSize[axis] + grid.spacing[axis]));
  }
}

void UIScrollLoop::ScrollCallback(pt::Vec2) {
  UpdateChildren();
}

void UIScrollLoop::UpdateChildrenCallback(int index, pt::Transform& trans) {
  if (updateChildrenCallback) updateChildrenCallback(index, trans);
}

void UIScrollLoop::UpdateChildren() {
  if (!hasInit || !rectTransform || !gridLayoutGroup || !scrollRect) return;
  // Counts the direct children, active or not, so hidden cells still count towards minAmount.
  if (static_cast<int>(GetTransform().Children().size()) < minAmount) return;
  const pt::Vec2 p = rectTransform->anchoredPosition;
  // The scroll view reports again after each recycle (the content changed size) without the
  // content having moved: that report must not move a line back.
  if (p == startPosition) return;
  // Forward means towards higher items: the content moves up in a vertical list and left in a
  // horizontal one.
  const bool forward = Vertical() ? p.y - startPosition.y > 0 : p.x - startPosition.x < 0;
  if (forward)
    RecycleForward(p);
  else
    RecycleBackward();
  // Updated even when no line moved, so the next report is compared with this one. A report moves
  // at most one line.
  startPosition = p;
}

bool UIScrollLoop::RecycleForward(const pt::Vec2&) {
  // Nothing is left to show once the last cell stands for the last item or lies past it.
  if (realIndex >= amount - 1 || children.empty()) return false;
  const pt::GridLayoutGroup& grid = *gridLayoutGroup;
  const bool vertical = Vertical();
  pt::RectTransform* first = children.front().Get();
  pt::RectTransform* last = children.back().Get();
  if (!first || !last) return false;
  const pt::Transform& content = GetTransform();
  // The view's pivot is its top left corner, so this point marks the edge where cells leave. It is
  // compared in world space because cells and view have different parents.
  const pt::Vec3 origin = scrollRect->GetTransform().TransformPoint(pt::Vec3(0));
  const pt::Vec2 f = first->anchoredPosition;
  if (vertical) {
    // With the pivot at the top, the cell's lower edge is its y minus the cell height. The
    // anchored position serves as a point local to the content, which holds only if the cells are
    // anchored at the content's pivot.
    const float edge = content.TransformPoint(pt::Vec3(f.x, f.y - grid.cellSize.y, 0)).y;
    if (edge < origin.y) return false;  // the first row is still (partly) in view
  } else {
    const float edge = content.TransformPoint(pt::Vec3(f.x + grid.cellSize.x, f.y, 0)).x;
    if (edge > origin.x) return false;
  }
  // Read before the loop so that the whole line is placed against the old last line: from y =
  // -300, with height 100 and spacing 10, each cell lands at -410 and keeps its own x.
  const pt::Vec2 l = last->anchoredPosition;
  const int line = std::min(LineCount(), static_cast<int>(children.size()));
  // children keeps its old order during the loop, so index i stays valid while the siblings move.
  // Sending the cells to the end one by one preserves their order within the line.
  for (int i = 0; i < line; ++i) {
    pt::RectTransform* cell = children[static_cast<size_t>(i)].Get();
    if (!cell) continue;
    cell->GetTransform().SetAsLastSibling();
    const pt::Vec2 own = cell->anchoredPosition;
    cell->SetAnchoredPosition(vertical ? pt::Vec2(own.x, l.y - grid.cellSize.y - grid.spacing.y)
                                       : pt::Vec2(l.x + grid.cellSize.x + grid.spacing.x, own.y));
    // Counts on past the last item so that realIndex moves by whole lines. With 12 cells, 3 per
    // line and 14 items it goes from 11 to 14, and the third cell, standing for 14, is hidden.
    ++realIndex;
    if (realIndex > amount - 1) {
      cell->GetGameObject().SetActive(false);
    } else {
      cell->GetGameObject().SetActive(true);
      UpdateChildrenCallback(realIndex, cell->GetTransform());
    }
  }
  const int axis = vertical ? 1 : 0;
  // Makes room for the line just added, so the view can scroll on to it.
  Grow(grid.cellSize[axis] + grid.spacing[axis]);
  RebuildChildren();
  return true;
}

bool UIScrollLoop::RecycleBackward() {
  const int cells = static_cast<int>(children.size());
  // The first cell stands for item realIndex + 1 - cells; at 0 or below there is nothing before it
  // to bring back.
  if (realIndex + 1 <= cells || cells == 0) return false;
  const pt::GridLayoutGroup& grid = *gridLayoutGroup;
  const bool vertical = Vertical();
  pt::RectTransform* first = children.front().Get();
  pt::RectTransform* last = children.back().Get();
  pt::RectTransform* viewRect = pt::RectTransform::Of(scrollRect->GetGameObject());
  if (!first || !last || !viewRect) return false;
  const pt::Transform& content = GetTransform();
  const pt::Transform& view = scrollRect->GetTransform();
  const pt::Vec2 l = last->anchoredPosition;
  const pt::Vec3 lastWorld = content.TransformPoint(pt::Vec3(l, 0));
  if (vertical) {
    const float h = viewRect->Size().y;
    // The last line must start more than one spacing below the view's lower edge before it is
    // taken away.
    const float bottom = view.TransformPoint(pt::Vec3(0, -h - grid.spacing.y, 0)).y;
    if (!(lastWorld.y < bottom)) return false;  // the last row is still (partly) in view
  } else {
    const float w = viewRect->Size().x;
    const float right = view.TransformPoint(pt::Vec3(w + grid.spacing.x, 0, 0)).x;
    if (lastWorld.x < right) return false;
  }
  const pt::Vec2 f = first->anchoredPosition;
  const int line = std::min(LineCount(), cells);
  // Runs from the last cell backwards, because each one becomes the first sibling and the line
  // would otherwise come out reversed.
  for (int d = -1; d >= -line; --d) {
    pt::RectTransform* cell = children[static_cast<size_t>(cells + d)].Get();
    if (!cell) continue;
    cell->GetTransform().SetAsFirstSibling();
    const pt::Vec2 own = cell->anchoredPosition;
    cell->SetAnchoredPosition(vertical ? pt::Vec2(own.x, f.y + grid.cellSize.y + grid.spacing.y)
                                       : pt::Vec2(f.x - grid.cellSize.x - grid.spacing.x, own.y));
    // The cell may have been hidden past the end of the items; here it stands for an earlier item,
    // so it is shown again.
    cell->GetGameObject().SetActive(true);
    // With 12 cells and realIndex 14 the first cell shows item 3, so d = -1, -2, -3 fill items 2,
    // 1 and 0.
    UpdateChildrenCallback(realIndex - cells + 1 + d, cell->GetTransform());
  }
  // Lowered only after the loop, whose item numbers are based on the old value.
  realIndex -= line;
  const int axis = vertical ? 1 : 0;
  Grow(-(grid.cellSize[axis] + grid.spacing[axis]));
  RebuildChildren();
  return true;
}
