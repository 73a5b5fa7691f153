/*
 * Flips a stored on/off value on a click and reports real changes through an event. The graphic
 * isn't touched at that moment; the next layout pass makes its enabled state match.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace pt {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Base<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}
PT_REGISTER_COMPONENT(Toggle);

void Toggle::SetIsOn(bool value) {
  if (isOn == value) return;
  isOn = value;
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::LayoutChildren() {
  Selectable::LayoutChildren();
  // This also picks up values set without the event, and calls SetEnabled only when the state
  // differs.
  if (Graphic* g = graphic.Get(); g && g->IsEnabled() != isOn) g->SetEnabled(isOn);
}

}  // namespace pt
