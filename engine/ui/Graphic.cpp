#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace pt {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
PT_REGISTER_COMPONENT(Graphic);

RectTransform* Graphic::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

ui::Box Graphic::ScreenBox() const {
  RectTransform* rt = Rect();
  return rt ? rt->WorldBox() : ui::Box{};
}

void Graphic::Populate(UIDrawList& out, const UIDrawContext& ctx) const {
  UIDrawItem item;
  item.kind = UIDrawItem::Kind::Rect;
  item.box = ScreenBox();
  item.color = DrawColor();
  item.color.a *= ctx.alpha;
  item.clipped = ctx.clipped;
  item.clip = ctx.clip;
  if (item.color.a > 0) out.push_back(std::move(item));
}

}  // namespace pt
