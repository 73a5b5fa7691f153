#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Shrinks a fixed-size rect (never grows it) so that it fits into its parent's rect below its
// top offset: the picture grid keeps its designed cells on a wide phone or an upright one.
// The rect is anchored at its parent's top with its pivot at its own top.
class FitIntoParent : public pt::Component {
 public:
  float sideMargin = 16;    // kept free left and right, UI units
  float bottomMargin = 16;  // kept free below

  static void Reflect(pt::TypeBuilder<FitIntoParent>& t);
  void LateUpdate() override;
  // The scale that fits `size` into the parent's `room` (both UI units) below `top`.
  static float ScaleFor(const pt::Vec2& size, const pt::Vec2& room, float top, float side,
                        float bottom);
};
