#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace pt {

class RectTransform;

// A row of item views that the player swipes: the item nearest the centre is shown full size,
// the others smaller and dimmed by their distance from it. A drag moves the row with the
// finger, a fling carries it on, and on release it snaps to an item with an ease-out; a tap on
// a side item centres it; the Left and Right keys step. The items are the active children of
// `content` (this object when unset), each with a rect transform.
class GallerySelector : public Component,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IPointerClickHandler {
 public:
  Handle<RectTransform> content;
  float itemSpacing = 420;   // UI units between item centres
  float sideScale = 0.72f;   // scale of an item one place or more from the centre
  float dimPerItem = 0.35f;  // alpha lost per place from the centre
  float minAlpha = 0.3f;
  float snapSeconds = 0.35f;
  float flingSeconds = 0.25f;  // how far a fling carries: release speed times this
  bool keys = true;            // Left and Right step

  static void Reflect(TypeBuilder<GallerySelector>& t);
  void Start() override;
  void Update() override;

  // The item nearest the centre now (also during a drag or a snap); 0 with no items.
  int NearestIndex() const;
  int ItemCount() const { return static_cast<int>(items_.size()); }
  // The row's place in items: 0 has item 0 centred, 1.5 is half-way from item 1 to item 2.
  float Position() const { return position_; }
  bool Dragging() const { return dragging_; }
  bool Snapping() const { return snapping_; }

  void SnapTo(int index);
  void Previous();
  void Next();
  // Places the row at once (no animation), clamped to the items.
  void JumpTo(int index);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void CollectItems();
  void Apply();
  float LocalX(const Vec2& screen) const;
  float Clamped(float position) const;

  std::vector<Handle<RectTransform>> items_;
  float position_ = 0;
  bool dragging_ = false;
  float dragStartPosition_ = 0;
  float dragStartX_ = 0;
  float velocity_ = 0;  // items per second, while dragging
  float lastX_ = 0;
  int64_t lastDragFrame_ = -1;
  bool snapping_ = false;
  float snapFrom_ = 0, snapTo_ = 0, snapTime_ = 0;
  int front_ = -1;  // the item last drawn over the others
};

}  // namespace pt
