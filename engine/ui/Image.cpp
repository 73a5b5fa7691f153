#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace pt {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("cornerRadius", &Image::cornerRadius);
}
PT_REGISTER_COMPONENT(Image);

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

ui::Box Image::FilledPart() const {
  if (type != Type::Filled) return {Vec2(0), Vec2(1)};
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  // Radial fills are drawn as a sweep along their main axis (horizontal for 180 and 360,
  // vertical for 90), which keeps the amount readable without a pie mesh.
  bool vertical = fillMethod == FillMethod::Vertical || fillMethod == FillMethod::Radial90;
  bool fromEnd = fillOrigin == 1 || fillOrigin == 2;
  if (vertical) return {Vec2(0, fromEnd ? 1 - f : 0), Vec2(1, f)};
  return {Vec2(fromEnd ? 1 - f : 0, 0), Vec2(f, 1)};
}

void Image::Populate(UIDrawList& out, const UIDrawContext& ctx) const {
  ui::Box box = ScreenBox();
  ui::Box part = FilledPart();
  if (part.size.x <= 0 || part.size.y <= 0) return;
  UIDrawItem item;
  item.box = {box.min + part.min * box.size, part.size * box.size};
  item.color = DrawColor();
  item.color.a *= ctx.alpha;
  if (item.color.a <= 0) return;
  item.clipped = ctx.clipped;
  item.clip = ctx.clip;
  if (sprite) {
    item.kind = UIDrawItem::Kind::Sprite;
    item.sprite = sprite;
    item.uv = Vec4(part.min, part.Max());
    if (preserveAspect && sprite->width > 0 && sprite->height > 0) {
      float aspect = static_cast<float>(sprite->width) / sprite->height;
      Vec2 s = item.box.size;
      Vec2 fit = s.x / s.y > aspect ? Vec2(s.y * aspect, s.y) : Vec2(s.x, s.x / aspect);
      item.box = {item.box.min + (s - fit) * 0.5f, fit};
    }
  } else {
    item.kind = UIDrawItem::Kind::Rect;
    item.radius = cornerRadius * ctx.scale;
  }
  out.push_back(std::move(item));
}

Vec2 Image::PreferredSize() const {
  if (!sprite || sprite->width <= 0) return Vec2(-1);
  return Vec2(sprite->width, sprite->height);
}

}  // namespace pt
