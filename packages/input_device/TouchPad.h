#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pt {

template <class T>
class TypeBuilder;
class GameObject;

// The standard on-screen controls: the stick in the lower-left corner and the four action
// buttons in an arc in the lower-right corner, each labelled. Put it on a panel object under a
// screen-space canvas (the HUD's "TouchPadPanel"); at creation it stretches the panel over the
// canvas and builds the controls, unless the panel already holds some (a layout made by hand).
class TouchPad : public Component {
 public:
  // Labels of buttons 1 to 4.
  std::vector<std::string> labels{"Jump", "Bite", "Bark", "Ride"};

  static void Reflect(TypeBuilder<TouchPad>& t);
  void Awake() override;

  // Builds the controls under `panel` (which gets a stretched rect if it has none).
  static void Build(GameObject& panel, const std::vector<std::string>& labels);
};

}  // namespace pt
