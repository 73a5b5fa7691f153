#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace pt {

class RectTransform;

// A value between `minValue` and `maxValue` set by pressing or dragging along the control. The
// fill rect grows from the start to the value and the handle sits at it; both are laid out
// in their parent (the fill area and handle area), which is also the range a drag covers.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  Event<float> onValueChanged;

  static void Reflect(TypeBuilder<Slider>& t);

  float GetValue() const { return value; }
  // Clamped (and rounded with whole numbers); raises onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void LayoutChildren() override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(const Vec2& screen);
  bool Vertical() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  }
  bool Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
};

}  // namespace pt
