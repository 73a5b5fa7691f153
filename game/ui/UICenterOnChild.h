#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

// Turns the scroll view on its object into a paged carousel: the pages are the active children
// of `UIGrid` at the first update, the view glides to the page picked when a drag ends or an
// arrow steps, and `onCenterChildrenCallback` hears each newly centred page. One page sits at
// position 0; with none, arrows and drags do nothing.
class UICenterOnChild : public pt::Component,
                        public pt::IBeginDragHandler,
                        public pt::IEndDragHandler {
 public:
  float scrollSpeed = 8;  // glide rate, per second
  pt::Handle<pt::Transform> UIGrid;
  pt::Handle<pt::ScrollRect> scrollRect;
  std::vector<float> pageArray;  // normalised scroll position of each page
  float targetPagePosition = 0;
  bool isDrag = false;
  int pageCount = 0;
  int currentPage = 0;
  std::vector<pt::Handle<pt::Transform>> items;
  pt::Event<int> onCenterChildrenCallback;  // bound in scene data or in code

  static void Reflect(pt::TypeBuilder<UICenterOnChild>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  void InitPageArray();
  void ToLeft();
  void ToRight();
  int GetCurrentPageIndex() const { return currentPage; }
  // Moves to `index` (clamped to the pages) without raising the callback.
  void SetCurrentPageIndex(int index);
  int GetTotalPages() const { return pageCount; }

  void OnBeginDrag(pt::PointerEventData& e) override;
  void OnEndDrag(pt::PointerEventData& e) override;

 private:
  void GoTo(int page);
};
