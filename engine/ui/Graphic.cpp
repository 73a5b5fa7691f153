/*
 * Gives widgets their default look, a square-cornered box in the tinted colour, through a helper
 * that derived widgets can also call with a radius.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace pt {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
PT_REGISTER_COMPONENT(Graphic);

RectTransform* Graphic::Rect() const {
  return RectTransform::Of(GetGameObject());
}

void Graphic::AddRect(UIDrawList& out, const ui::Box& box, Vec4 color, float radius,
                      const UIDrawContext& ctx) {
  // Fades the local copy only: alpha 0.5 under groups at 0.5 draws at 0.25.
  color.a *= ctx.alpha;
  // A box that would not show adds no item to the list.
  if (color.a <= 0 || box.size.x <= 0 || box.size.y <= 0) return;
  Draw2DItem item;
  item.kind = Draw2DItem::Kind::Rect;
  item.box = ToRect2D(box);
  item.color = color;
  item.radius = radius;
  item.clipped = ctx.clipped;
  item.clip = ToRect2D(ctx.clip);
  out.push_back(std::move(item));
}

void Graphic::Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) {
  AddRect(out, box, DrawColor(), 0, ctx);
}

}  // namespace pt
