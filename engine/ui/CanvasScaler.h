#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIMath.h"

namespace pt {

template <class T>
class TypeBuilder;

// Sets the scale factor of the canvas on its object from the screen: a constant factor, the
// screen against a reference resolution, or the screen's physical density.
class CanvasScaler : public Component {
 public:
  ui::ScaleMode uiScaleMode = ui::ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{800, 600};
  ui::ScreenMatchMode screenMatchMode = ui::ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  ui::PhysicalUnit physicalUnit = ui::PhysicalUnit::Points;
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;
  float referencePixelsPerUnit = 100;

  static void Reflect(TypeBuilder<CanvasScaler>& t);

  ui::ScalerSettings Settings() const;
  // The scale for a screen of `width` x `height` pixels at `dpi`.
  float ScaleFor(int width, int height, float dpi) const;
};

}  // namespace pt
