#pragma once
#include "packages/input_device/OnScreenControl.h"

namespace pt {

// An on-screen action button (1 to 4): a round button that darkens, shrinks a little and shows
// a bright ring while a finger holds it. Its label is a Text child.
class OnScreenButton : public OnScreenControl {
 public:
  int button = 1;

  OnScreenButton();
  static void Reflect(TypeBuilder<OnScreenButton>& t);

  void Awake() override;
  int ButtonNumber() const override { return button; }
  void Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) override;
};

}  // namespace pt
