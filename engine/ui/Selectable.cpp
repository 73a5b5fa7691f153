/*
 * Records pointer state in two flags and turns it into a colour at layout time. The pointer
 * handlers change only the flags; LayoutChildren then reads them together with the interactable
 * state and sets one tint on the target graphic, so a change made between passes shows at the next
 * one.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace pt {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Method("SetInteractable", &Selectable::SetInteractable);
}
PT_REGISTER_COMPONENT(Selectable);

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::For(GetGameObject()).interactable;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Without this reset, a control disabled in mid-press would still count as pressed when enabled
  // again.
  hovered_ = pressed_ = false;
  if (Graphic* g = Target()) g->SetTint(Vec4(1));
}

Graphic* Selectable::Target() const {
  return targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
}
void Selectable::OnPointerDown(PointerEventData&) {
  // IsPressed needs both flags, so a press sets hover too and works without an earlier enter
  // event. Leaving clears only hovered_, so returning before release shows the pressed tint again.
  if (IsInteractable()) pressed_ = hovered_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
}

void Selectable::LayoutChildren() {
  Graphic* g = Target();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    g->SetTint(Vec4(1));
    return;
  }
  // The order is the priority: disabled wins over pressed, and pressed over hovered.
  if (!IsInteractable())
    g->SetTint(disabledColor);
  else if (IsPressed())
    g->SetTint(pressedColor);
  else if (hovered_)
    g->SetTint(highlightedColor);
  else
    g->SetTint(normalColor);
}

}  // namespace pt
