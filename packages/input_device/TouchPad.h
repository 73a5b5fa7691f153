#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UILayoutElement.h"

namespace pt {

template <class T>
class TypeBuilder;
class GameObject;

// The standard on-screen controls: the stick in the lower-left corner and the four action
// buttons in an arc in the lower-right corner, each labelled. Put it on a panel object under a
// screen-space canvas (the HUD's "TouchPadPanel"); at creation it stretches the panel over the
// canvas, inside the screen's safe area, and builds the controls, unless the panel already
// holds some (a layout made by hand). On a screen too narrow for both side by side (a phone
// held upright) the controls it built shrink a little, and where that is not enough the
// buttons' arc rises above the stick, so the two never overlap.
class TouchPad : public Component, public IUILayoutElement {
 public:
  // Labels of buttons 1 to 4.
  std::vector<std::string> labels{"Jump", "Bite", "Bark", "Ride"};

  static void Reflect(TypeBuilder<TouchPad>& t);
  void Awake() override;
  void LayoutChildren() override;

  // Builds the controls under `panel` (which gets a stretched rect if it has none).
  static void Build(GameObject& panel, const std::vector<std::string>& labels);

 private:
  bool built_ = false;
};

}  // namespace pt
