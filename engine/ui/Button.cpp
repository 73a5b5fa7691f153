/*
 * Sends a pointer click through Press, so taps and direct calls meet the same active and
 * interactable test before onClick fires.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace pt {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}
PT_REGISTER_COMPONENT(Button);

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace pt
