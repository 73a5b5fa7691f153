/*
 * Gathers the scaler's fields into a plain settings struct and passes it, with the screen size and
 * density, to the shared scale function. Nothing is cached, so a changed field counts from the
 * next call.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/TypeRegistry.h"

namespace pt {

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("physicalUnit", &CanvasScaler::physicalUnit)
      .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
      .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}
PT_REGISTER_COMPONENT(CanvasScaler);

ui::ScalerSettings CanvasScaler::Settings() const {
  ui::ScalerSettings s;
  s.mode = uiScaleMode;
  s.scaleFactor = scaleFactor;
  s.referenceResolution = referenceResolution;
  s.matchMode = screenMatchMode;
  s.matchWidthOrHeight = matchWidthOrHeight;
  s.physicalUnit = physicalUnit;
  s.fallbackScreenDPI = fallbackScreenDPI;
  return s;
}

// Only returns the scale and leaves the canvas as it is, so the caller has to hand the result to
// the canvas for it to show.
float CanvasScaler::ScaleFor(int width, int height, float dpi) const {
  return ui::CanvasScale(Settings(), Vec2(width, height), dpi);
}

}  // namespace pt
