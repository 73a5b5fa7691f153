#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace pt {

// A pressable control: a tap (press and release over it) raises `onClick`, whose entries in
// scene data call a method by name with an optional argument.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  static void Reflect(TypeBuilder<Button>& t);

  // Raises onClick when interactable and active, as a tap does.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace pt
