/*
 * Registers both mask components; the first reflects no fields, the second names it as base and
 * adds one.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeRegistry.h"

namespace pt {

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}
PT_REGISTER_COMPONENT(RectMask2D);

void Mask::Reflect(TypeBuilder<Mask>& t) {
  t.Base<RectMask2D>().Field("showMaskGraphic", &Mask::showMaskGraphic);
}
PT_REGISTER_COMPONENT(Mask);

}  // namespace pt
