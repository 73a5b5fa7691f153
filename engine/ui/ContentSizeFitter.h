#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UILayoutElement.h"

namespace pt {

template <class T>
class TypeBuilder;

// Sizes its rect to what its content asks for: the grid on the object, or else its text or
// picture. Each axis is left alone, or set to the preferred size.
class ContentSizeFitter : public Component, public IUILayoutElement {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  static void Reflect(TypeBuilder<ContentSizeFitter>& t);
  void LayoutSelf() override;
};

}  // namespace pt
