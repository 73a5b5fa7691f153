/*
 * Lays out a row of items around one fractional number, position_. Drags write it directly, snaps
 * ease it towards a whole index in Update, and Apply turns it into each item's offset, scale and
 * alpha. Starting a drag cancels a snap, and ending one starts a snap from the smoothed finger
 * velocity. Motion runs on unscaled time, so it does not depend on the game's time scale.
 */
#include "packages/gallery/GallerySelector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace pt {

PT_REGISTER_COMPONENT(GallerySelector);

void GallerySelector::Reflect(TypeBuilder<GallerySelector>& t) {
  using G = GallerySelector;
  t.Field("content", &G::content)
      .Field("itemSpacing", &G::itemSpacing)
      .Field("sideScale", &G::sideScale)
      .Field("dimPerItem", &G::dimPerItem)
      .Field("minAlpha", &G::minAlpha)
      .Field("snapSeconds", &G::snapSeconds)
      .Field("flingSeconds", &G::flingSeconds)
      .Field("keys", &G::keys)
      .ReadOnly("nearestIndex", [](const G& g, DumpContext&) { return g.NearestIndex(); })
      .ReadOnly("position", [](const G& g, DumpContext&) { return g.Position(); })
      .Method("SnapTo", &G::SnapTo)
      .Method("Previous", &G::Previous)
      .Method("Next", &G::Next)
      .Method("JumpTo", &G::JumpTo);
}

void GallerySelector::Start() {
  CollectItems();
  Apply();
}

void GallerySelector::CollectItems() {
  items_.clear();
  RectTransform* root = content ? content.Get() : RectTransform::Of(GetGameObject());
  if (!root) return;
  // Inactive children are skipped, so indices count only the children active at collection time.
  for (Transform* child : root->GetTransform().Children())
    if (child->GetGameObject().ActiveSelf())
      if (RectTransform* rt = RectTransform::Of(child->GetGameObject())) items_.emplace_back(rt);
}

float GallerySelector::Clamped(float position) const {
  // With no items the upper bound is 0, so the result is 0.
  return std::clamp(position, 0.0f, static_cast<float>(std::max(ItemCount() - 1, 0)));
}

int GallerySelector::NearestIndex() const {
  if (items_.empty()) return 0;
  return std::clamp(static_cast<int>(std::lround(position_)), 0, ItemCount() - 1);
}

// With the default settings, position_ 1.5 puts item 2 at distance 0.5: x 210, scale 1 + (0.72 -
// 1) * 0.5 = 0.86, alpha 1 - 0.35 * 0.5 = 0.825.
void GallerySelector::Apply() {
  for (int i = 0; i < ItemCount(); ++i) {
    RectTransform* item = items_[static_cast<size_t>(i)].Get();
    if (!item) continue;
    const float distance = static_cast<float>(i) - position_;
    const float away = std::min(std::abs(distance), 1.0f);
    item->SetAnchoredPosition(Vec2(distance * itemSpacing, item->anchoredPosition.y));
    const float scale = 1.0f + (sideScale - 1.0f) * away;
    item->GetTransform().SetLocalScale(Vec3(scale, scale, 1));
    CanvasGroup* group = item->GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = item->GetGameObject().AddComponent<CanvasGroup>();
    group->alpha = std::max(minAlpha, 1.0f - dimPerItem * std::abs(distance));
  }
  // The centre item is drawn over its neighbours.
  const int nearest = NearestIndex();
  if (nearest != front_ && nearest < ItemCount())
    if (RectTransform* item = items_[static_cast<size_t>(nearest)].Get()) {
      // Changes the sibling order only; items_ keeps the row order, so indices stay the same.
      item->GetTransform().SetAsLastSibling();
      front_ = nearest;
    }
}

void GallerySelector::Update() {
  // Retries until there are children to show, for content filled after Start.
  if (items_.empty()) CollectItems();
  // A finger held still: the row has no speed left to fling with.
  if (dragging_ && lastDragFrame_ != GetEngine().GetTime().FrameCount())
    velocity_ -= velocity_ * std::min(1.0f, GetEngine().GetTime().UnscaledDeltaTime() * 12);
  if (keys && !dragging_) {
    const Input& input = GetEngine().GetService<Input>();
    if (input.GetKeyDown(Key::Left)) Previous();
    if (input.GetKeyDown(Key::Right)) Next();
  }
  if (snapping_) {
    snapTime_ += GetEngine().GetTime().UnscaledDeltaTime();
    const float t = snapSeconds > 0 ? std::min(snapTime_ / snapSeconds, 1.0f) : 1.0f;
    // Half-way through the time, t = 0.5 gives 1 - 0.125 = 0.875 of the distance.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease-out cubic
    position_ = snapFrom_ + (snapTo_ - snapFrom_) * eased;
    if (t >= 1) {
      position_ = snapTo_;
      snapping_ = false;
    }
  }
  Apply();
}

void GallerySelector::SnapTo(int index) {
  if (items_.empty()) CollectItems();
  if (items_.empty()) return;
  // Starts from wherever the row is now, so a new target during a snap causes no jump.
  snapFrom_ = position_;
  snapTo_ = static_cast<float>(std::clamp(index, 0, ItemCount() - 1));
  snapTime_ = 0;
  snapping_ = snapTo_ != position_;
}

void GallerySelector::JumpTo(int index) {
  if (items_.empty()) CollectItems();
  snapping_ = false;
  position_ = Clamped(static_cast<float>(index));
  Apply();
}

// Steps from the target of a running snap, so quick presses add up: two from item 3 end at item 1.
void GallerySelector::Previous() {
  SnapTo((snapping_ ? static_cast<int>(snapTo_) : NearestIndex()) - 1);
}

void GallerySelector::Next() {
  SnapTo((snapping_ ? static_cast<int>(snapTo_) : NearestIndex()) + 1);
}

float GallerySelector::LocalX(const Vec2& screen) const {
  RectTransform* rt = RectTransform::Of(GetGameObject());
  return rt ? rt->WorldToLocal(Vec3(screen, 0)).x : screen.x;
}

void GallerySelector::OnBeginDrag(PointerEventData& e) {
  if (items_.empty()) return;
  dragging_ = true;
  snapping_ = false;
  dragStartPosition_ = position_;
  dragStartX_ = LocalX(e.pressPosition);
  lastX_ = dragStartX_;
  velocity_ = 0;
  // Applies the movement between the press and the start of the drag straight away.
  OnDrag(e);
}

void GallerySelector::OnDrag(PointerEventData& e) {
  if (!dragging_ || itemSpacing <= 0) return;
  const float x = LocalX(e.position);
  // Past the ends the row follows at a third of the finger, as a rubber band.
  float p = dragStartPosition_ - (x - dragStartX_) / itemSpacing;
  const float clamped = Clamped(p);
  // With five items, p = 4.6 is clamped to 4 and shown at 4.2.
  p = clamped + (p - clamped) / 3;
  position_ = p;
  const float dt = GetEngine().GetTime().UnscaledDeltaTime();
  if (dt > 0) {
    // Negative because moving the finger left raises the position.
    const float measured = -(x - lastX_) / itemSpacing / dt;
    // Smooths out jitter: at 60 frames per second each sample counts for 12 / 60 = 0.2.
    velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 12);
  }
  lastX_ = x;
  lastDragFrame_ = GetEngine().GetTime().FrameCount();
  Apply();
}

void GallerySelector::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  // At the default 0.25 seconds, 4 items per second carries the row one place further.
  const float carried = position_ + velocity_ * flingSeconds;
  SnapTo(static_cast<int>(std::lround(Clamped(carried))));
}

void GallerySelector::OnPointerClick(PointerEventData& e) {
  // The release of a drag must not count as a tap.
  if (e.dragging || dragging_) return;
  if (itemSpacing <= 0 || items_.empty()) return;
  // The item under the finger, by its place in the row.
  const int tapped = static_cast<int>(std::lround(position_ + LocalX(e.position) / itemSpacing));
  // Taps on the centred item or beyond either end do nothing.
  if (tapped != NearestIndex() && tapped >= 0 && tapped < ItemCount()) SnapTo(tapped);
}

}  // namespace pt
