/*
 * Maps a pointer position to a value and the value back to anchors. Presses and drags go through
 * SetFromPointer, SetNormalizedValue and SetValue, which raises the event; LayoutChildren later
 * places the fill and handle from the stored value. The pointer path and the layout share the same
 * axis and reversal rules, which must stay matched for the handle to follow the finger.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace pt {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Base<Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}
PT_REGISTER_COMPONENT(Slider);

float Slider::Clamp(float v) const {
  // Sorting the bounds lets minValue exceed maxValue; std::clamp requires its low bound not to be
  // above the high one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  // Compared after clamping, so dragging on past an end raises no further events.
  if (v == value) return;
  value = v;
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamp(v);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero below. A descending one works: from 10 to 0, value 8 gives
  // -2 / -10 = 0.2.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::SetFromPointer(const Vec2& screen) {
  // The drag range is the handle's (or else the fill's) parent rect, or the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
  if (!area) area = RectTransform::Of(GetGameObject());
  if (!area) return;
  ui::Box r = area->Rect();
  Vec2 local = area->WorldToLocal(Vec3(screen, 0));
  int axis = Vertical() ? 1 : 0;
  // A rect with no length along the axis gives no usable fraction, so the value stays as it is.
  if (r.size[axis] <= 0) return;
  float n = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::LayoutChildren() {
  Selectable::LayoutChildren();
  // The field can be written directly, past SetValue, so it is brought into range here, without
  // raising the event.
  value = Clamp(value);
  float n = NormalizedValue();
  int axis = Vertical() ? 1 : 0;
  if (RectTransform* f = fillRect.Get()) {
    Vec2 lo(0), hi(1);
    // A reversed fill grows from the far end: at n = 0.3 it spans anchors 0.7 to 1 instead of 0 to
    // 0.3.
    if (Reversed())
      lo[axis] = 1 - n;
    else
      hi[axis] = n;
    f->anchorMin = lo;
    f->anchorMax = hi;
  }
  if (RectTransform* h = handleRect.Get()) {
    Vec2 lo(0), hi(1);
    // Equal anchors pin the handle to one point along the axis, while 0 to 1 stretches it across
    // the other.
    lo[axis] = hi[axis] = Reversed() ? 1 - n : n;
    h->anchorMin = lo;
    h->anchorMax = hi;
  }
}

}  // namespace pt
