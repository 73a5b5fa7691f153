#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace pt {

// An on/off switch: a tap flips `isOn` and raises `onValueChanged(isOn)`; `graphic` (the check
// mark or knob) is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Handle<Graphic> graphic;
  Event<bool> onValueChanged;

  static void Reflect(TypeBuilder<Toggle>& t);

  void SetIsOn(bool value);  // raises onValueChanged when it changes
  void SetIsOnWithoutNotify(bool value) { isOn = value; }
  bool IsOn() const { return isOn; }

  void OnPointerClick(PointerEventData& e) override;
  void LayoutChildren() override;
};

}  // namespace pt
