/*
 * Shifts or shrinks a rect so that it stays within the safe area, starting from the remembered
 * design on every pass. The result goes into the RectTransform's fields, and a copy is kept to
 * recognise later edits.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMath.h"

namespace pt {

void SafeArea::Reflect(TypeBuilder<SafeArea>&) {}
PT_REGISTER_COMPONENT(SafeArea);

void SafeArea::LayoutSelf() {
  RectTransform* rt = RectTransform::Of(GetGameObject());
  if (!rt) return;
  // Values that differ from the last written ones are an outside edit and become the design.
  // Otherwise the old design is reused, so corrections do not pile up from pass to pass.
  if (!written_ || rt->anchoredPosition != writtenPosition_ || rt->sizeDelta != writtenSize_) {
    designPosition_ = rt->anchoredPosition;
    designSize_ = rt->sizeDelta;
  }
  Vec2 position = designPosition_, size = designSize_;
  RectTransform* parent = rt->ParentRect();
  Canvas* canvas = rt->GetCanvas();
  if (parent && canvas && canvas->EffectiveRenderMode() != RenderMode::WorldSpace) {
    // Under a screen-space canvas world space is screen pixels: the safe area in the parent's
    // space, and where the designed rect would land there.
    const Rect& safe = GetEngine().App().SafeArea();
    Vec2 safeMin = parent->WorldToLocal(Vec3(safe.x, safe.y, 0));
    Vec2 safeMax = parent->WorldToLocal(Vec3(safe.x + safe.width, safe.y + safe.height, 0));
    ui::RectPlacement placed = ui::PlaceRect(parent->Size(), parent->pivot, rt->anchorMin,
                                             rt->anchorMax, rt->pivot, position, size);
    Vec2 low = placed.localPosition - rt->pivot * placed.size;
    Vec2 high = low + placed.size;
    for (int axis = 0; axis < 2; ++axis) {
      float lo = std::min(safeMin[axis], safeMax[axis]),
            hi = std::max(safeMin[axis], safeMax[axis]);
      float moveLow = 0, moveHigh = 0;
      // Differing anchors mean the axis stretches, so each end moves on its own and only inwards.
      if (rt->anchorMin[axis] != rt->anchorMax[axis]) {
        moveLow = std::max(0.0f, lo - low[axis]);
        moveHigh = std::min(0.0f, hi - high[axis]);
      } else if (low[axis] < lo) {
        moveLow = moveHigh = lo - low[axis];
      } else if (high[axis] > hi) {
        // Moved down or left, but never past the low safe edge (when larger than the area).
        moveLow = moveHigh = std::max(hi - high[axis], lo - low[axis]);
      }
      size[axis] += moveHigh - moveLow;
      // With a pivot of 0.5, pulling only the low end in by 40 shrinks the size by 40 and moves
      // the position by 20, leaving the high end in place.
      position[axis] += moveLow + rt->pivot[axis] * (moveHigh - moveLow);
    }
  }
  rt->anchoredPosition = writtenPosition_ = position;
  rt->sizeDelta = writtenSize_ = size;
  written_ = true;
}

}  // namespace pt
