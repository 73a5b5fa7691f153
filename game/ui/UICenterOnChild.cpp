/*
 * Snaps a scroll view to evenly spaced positions between 0 and 1. Start builds the table of
 * positions; the end of a drag or an arrow step only picks an entry and stores it in
 * targetPagePosition, and Update does the moving, a little each frame. With an empty table the
 * target stays as it was.
 */
#include "game/ui/UICenterOnChild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

PT_REGISTER_COMPONENT(UICenterOnChild);

void UICenterOnChild::Reflect(pt::TypeBuilder<UICenterOnChild>& t) {
  using U = UICenterOnChild;
  t.Field("scrollSpeed", &U::scrollSpeed)
      .Field("UIGrid", &U::UIGrid)
      .Field("scrollRect", &U::scrollRect)
      .Field("pageArray", &U::pageArray)
      .Field("targetPagePosition", &U::targetPagePosition)
      .Field("isDrag", &U::isDrag)
      .Field("pageCount", &U::pageCount)
      .Field("currentPage", &U::currentPage)
      .Field("items", &U::items)
      .Field("onCenterChildrenCallback", &U::onCenterChildrenCallback)
      .Method("ToLeft", &U::ToLeft)
      .Method("ToRight", &U::ToRight)
      .Method("SetCurrentPageIndex", &U::SetCurrentPageIndex);
}

void UICenterOnChild::Awake() {
  scrollRect = GetComponent<pt::ScrollRect>();
}

void UICenterOnChild::Start() {
  InitPageArray();
}

// Children already in items are skipped, so a second call appends newly active children but keeps
// those that have since gone inactive.
void UICenterOnChild::InitPageArray() {
  if (pt::Transform* grid = UIGrid.Get())
    for (pt::Transform* child : grid->Children()) {
      if (!child->GetGameObject().ActiveSelf()) continue;
      if (std::find(items.begin(), items.end(), pt::Handle<pt::Transform>(child)) != items.end())
        continue;
      items.emplace_back(child);
    }
  pageCount = static_cast<int>(items.size());
  pageArray.assign(static_cast<size_t>(pageCount), 0.0f);
  // Pages spread evenly from 0 to 1; a single page sits at 0.
  if (pageCount >= 2) {
    // Five pages give a step of 0.25 and the positions 0, 0.25, 0.5, 0.75 and 1.
    const float step = 1.0f / static_cast<float>(pageCount - 1);
    for (int i = 0; i < pageCount; ++i)
      pageArray[static_cast<size_t>(i)] = static_cast<float>(i) * step;
  }
}

void UICenterOnChild::Update() {
  pt::ScrollRect* view = scrollRect.Get();
  if (!view || isDrag) return;
  // Share of the remaining distance covered this frame: 0.16 at speed 8 and 0.02 s. The cap at 1
  // makes a long frame land on the target instead of overshooting it.
  const float t = std::clamp(scrollSpeed * GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
  if (view->horizontal) {
    const float p = view->HorizontalNormalizedPosition();
    view->SetHorizontalNormalizedPosition(p + (targetPagePosition - p) * t);
  } else if (view->vertical) {
    const float p = view->VerticalNormalizedPosition();
    view->SetVerticalNormalizedPosition(p + (targetPagePosition - p) * t);
  }
}

void UICenterOnChild::OnBeginDrag(pt::PointerEventData&) {
  isDrag = true;
}

void UICenterOnChild::OnEndDrag(pt::PointerEventData&) {
  isDrag = false;
  pt::ScrollRect* view = scrollRect.Get();
  if (!view || pageArray.empty()) return;
  const float p =
      view->horizontal ? view->HorizontalNormalizedPosition() : view->VerticalNormalizedPosition();
  // With five pages and p = 0.6, page 2 (0.1 away) beats page 3 (0.15 away). The strict comparison
  // gives a tie to the lower index.
  int nearest = 0;
  for (int i = 1; i < pageCount; ++i)
    if (std::abs(pageArray[static_cast<size_t>(i)] - p) <
        std::abs(pageArray[static_cast<size_t>(nearest)] - p))
      nearest = i;
  currentPage = nearest;
  targetPagePosition = pageArray[static_cast<size_t>(nearest)];
  onCenterChildrenCallback.Invoke(nearest);
}

// Indexes pageArray unchecked, so callers must pass a page from 0 to pageCount - 1.
void UICenterOnChild::GoTo(int page) {
  currentPage = page;
  targetPagePosition = pageArray[static_cast<size_t>(page)];
  onCenterChildrenCallback.Invoke(page);
}

void UICenterOnChild::ToLeft() {
  if (currentPage < 1 || pageCount == 0) return;
  GoTo(currentPage - 1);
}

void UICenterOnChild::ToRight() {
  if (currentPage >= pageCount - 1) return;
  GoTo(currentPage + 1);
}

// A call made while pageCount is 0 is dropped, not remembered for later.
void UICenterOnChild::SetCurrentPageIndex(int index) {
  if (pageCount == 0) return;
  currentPage = std::clamp(index, 0, pageCount - 1);
  targetPagePosition = pageArray[static_cast<size_t>(currentPage)];
}
