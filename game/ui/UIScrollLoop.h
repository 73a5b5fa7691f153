#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// A long list shown with a few cells: it sits on a scroll view's content (parent: the viewport,
// grandparent: the scroll view), whose grid lays the cells out once. Afterwards it moves whole
// rows (a fixed column count: a vertical list) or columns (any other constraint: horizontal)
// from one end to the other as the view scrolls, and the owner's callback fills each moved cell
// with the item it now stands for. No cell is ever made or destroyed. Cells, content and view
// have their pivots at the top left.
class UIScrollLoop : public pt::Component {
 public:
  using UpdateChildrenCallbackDelegate = std::function<void(int index, pt::Transform& trans)>;

  int minAmount = 0;  // cells the list works with; fewer and nothing recycles
  pt::Handle<pt::RectTransform> rectTransform;
  pt::Handle<pt::GridLayoutGroup> gridLayoutGroup;
  pt::Handle<pt::ContentSizeFitter> contentSizeFitter;
  pt::Handle<pt::ScrollRect> scrollRect;
  std::vector<pt::Handle<pt::RectTransform>> children;
  pt::Vec2 startPosition{0};
  int amount = 0;  // data items
  UpdateChildrenCallbackDelegate updateChildrenCallback;
  int realIndex = -1;  // item of the last cell in `children`
  bool hasInit = false;
  pt::Vec2 gridLayoutSize{0};
  pt::Vec2 gridLayoutPos{0};
  // Keyed by the cell (compared, never followed: a cell is looked up through `children`).
  std::map<const pt::RectTransform*, pt::Vec2> childsAnchoredPosition;
  std::map<const pt::RectTransform*, int> childsSiblingIndex;

  static void Reflect(pt::TypeBuilder<UIScrollLoop>& t);
  void Start() override;
  void OnDestroy() override;

  void SetAmount(int count);
  void UpdateChildren();
  void ScrollCallback(pt::Vec2 data);
  void UpdateChildrenCallback(int index, pt::Transform& trans);

  pt::Routine InitChildren();

 private:
  bool Vertical() const;
  int LineCount() const;  // cells a row (vertical) or a column (horizontal) holds
  void RebuildChildren();
  void Grow(float amountOnAxis);
  bool RecycleForward(const pt::Vec2& p);
  bool RecycleBackward();

  int listener_ = 0;
  pt::Handle<pt::ScrollRect> listened_;
};
