/*
 * Turns an image's fields into draw items. Populate takes the widget's rect, narrows it to the
 * part chosen by FilledPart, finds a picture, and then takes one of three paths: a flat box when
 * there is no usable picture, nine pieces for a sliced sprite with a border, or a single picture.
 * AddPicture builds each picture item, copying the clip state from the draw context. PreferredSize
 * reports the sprite's natural size to layout.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UISystem.h"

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
      .Field("cornerRadius", &Image::cornerRadius)
      .Method("SetFillAmount", &Image::SetFillAmount);
}
PT_REGISTER_COMPONENT(Image);

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

ui::Box Image::FilledPart() const {
  if (type != Type::Filled) return {Vec2(0), Vec2(1)};
  // Clamped again because fillAmount is a public, reflected field that can be set without going
  // through SetFillAmount.
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  // Radial fills are drawn as a sweep along their main axis (horizontal for 180 and 360,
  // vertical for 90), which keeps the amount readable without a pie mesh.
  bool vertical = fillMethod == FillMethod::Vertical || fillMethod == FillMethod::Radial90;
  // For example, a horizontal fill of 0.25 from the end gives min 0.75 and size 0.25, so the right
  // quarter shows.
  bool fromEnd = fillOrigin == 1 || fillOrigin == 2;
  if (vertical) return {Vec2(0, fromEnd ? 1 - f : 0), Vec2(1, f)};
  return {Vec2(fromEnd ? 1 - f : 0, 0), Vec2(f, 1)};
}

namespace {

void AddPicture(UIDrawList& out, const ui::Box& box, const PictureRef& pic, const Vec4& uv,
                const Vec4& color, const UIDrawContext& ctx) {
  // Empty or inverted boxes are dropped here, which lets the nine-piece loop pass its pieces
  // without checking them.
  if (box.size.x <= 0 || box.size.y <= 0) return;
  Draw2DItem item;
  item.kind = Draw2DItem::Kind::Picture;
  item.box = ToRect2D(box);
  item.picture = pic;
  item.uv = uv;
  item.color = color;
  item.clipped = ctx.clipped;
  item.clip = ToRect2D(ctx.clip);
  out.push_back(std::move(item));
}

}  // namespace

void Image::Populate(UIDrawList& out, const ui::Box& rect, const UIDrawContext& ctx) {
  Vec4 c = DrawColor();
  c.a *= ctx.alpha;
  if (c.a <= 0) return;
  ui::Box part = FilledPart();
  if (part.size.x <= 0 || part.size.y <= 0) return;
  ui::Box box{rect.min + part.min * rect.size, part.size * rect.size};
  PictureRef pic;
  if (sprite)
    pic = sprite->picture ? sprite->picture
                          : (ctx.system ? ctx.system->PictureFor(*sprite) : nullptr);
  // Past this point sprite and pic are both set and the picture's sides are positive, which the
  // divisions below rely on.
  if (!pic || pic->width <= 0 || pic->height <= 0) {
    AddRect(out, box, DrawColor(), cornerRadius * ctx.scale, ctx);
    return;
  }
  if (type == Type::Sliced && sprite->border != Vec4(0)) {
    // Nine pieces: corners at their pixel size (scaled), edges and middle stretched.
    const float W = static_cast<float>(pic->width), H = static_cast<float>(pic->height);
    Vec4 b = sprite->border;  // left, bottom, right, top in picture pixels
    // With a context scale of 2 and 200 pixels per unit, s is 1, so a 20 pixel border covers 20
    // units of the box.
    float s = ctx.scale * 100.0f / std::max(1.0f, sprite->pixelsPerUnit);
    // If the box is narrower than its two borders, xs[2] falls below xs[1] and AddPicture skips
    // the middle column.
    float xs[4] = {box.min.x, box.min.x + b.x * s, box.Max().x - b.z * s, box.Max().x};
    float ys[4] = {box.min.y, box.min.y + b.y * s, box.Max().y - b.w * s, box.Max().y};
    float us[4] = {0, b.x / W, 1 - b.z / W, 1};
    float vs[4] = {0, b.y / H, 1 - b.w / H, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        AddPicture(out, {Vec2(xs[i], ys[j]), Vec2(xs[i + 1] - xs[i], ys[j + 1] - ys[j])}, pic,
                   Vec4(us[i], vs[j], us[i + 1], vs[j + 1]), c, ctx);
    return;
  }
  if (preserveAspect) {
    float aspect = static_cast<float>(pic->width) / pic->height;
    Vec2 s = box.size;
    // A square picture in a 200 by 100 box gets a fit of 100 by 100, then moves 50 to the right to
    // stay centred.
    Vec2 fit = s.x / s.y > aspect ? Vec2(s.y * aspect, s.y) : Vec2(s.x, s.x / aspect);
    box = {box.min + (s - fit) * 0.5f, fit};
  }
  // The texture range matches the filled part, so a half-filled bar shows half the picture instead
  // of squeezing all of it in.
  AddPicture(out, box, pic, Vec4(part.min, part.Max()), c, ctx);
}

Vec2 Image::PreferredSize() {
  if (!sprite || sprite->Width() <= 0) return Vec2(-1);
  return Vec2(sprite->Width(), sprite->Height()) * 100.0f / std::max(1.0f, sprite->pixelsPerUnit);
}

}  // namespace pt
