#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UILayoutElement.h"

namespace pt {

template <class T>
class TypeBuilder;
class Graphic;

// Base of the controls a finger presses (button, toggle, slider): whether it takes input, and
// the colour tint its target graphic shows when hovered, pressed or disabled.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IUILayoutElement {
 public:
  enum class Transition { None = 0, ColorTint = 1 };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Handle<Graphic> targetGraphic;  // the object's own graphic when not set
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 highlightedColor = theme::kHoverTint;
  Vec4 pressedColor = theme::kPressedTint;
  Vec4 disabledColor = theme::kDisabledTint;

  static void Reflect(TypeBuilder<Selectable>& t);

  // Its own flag and every canvas group above it allow input.
  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  bool IsPressed() const { return pressed_ && hovered_; }
  bool IsHighlighted() const { return hovered_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void LayoutChildren() override;

 protected:
  Graphic* Target() const;

 private:
  bool hovered_ = false, pressed_ = false;
};

}  // namespace pt
