/*
 * Turns a string into one draw item per glyph. Populate picks a font size, gets the atlas for that
 * size in screen pixels, lays the text out or reuses the cached layout, then places the block in
 * the box. Layout settles line breaks and horizontal alignment within the wrap width; vertical
 * placement is worked out at each draw and needs no new layout.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Theme.h"

namespace pt {

Text::Text() {
  color = theme::kText;
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
      .Method("SetText", &Text::SetText);
}
PT_REGISTER_COMPONENT(Text);

FontAtlas* Text::Atlas(int pixelSize) {
  std::string name = font.empty() ? std::string(theme::kFont) : font;
  // Bold swaps only the theme's regular font; with another font name the style has no effect here.
  if (fontStyle == FontStyle::Bold && name == theme::kFont) name = theme::kFontBold;
  if (!fonts_) fonts_ = &GetEngine().GetService<FontLibrary>();
  return fonts_->Get(name, pixelSize);
}

int Text::FitSize(const ui::Box& box, float scale) {
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  auto fits = [&](int size) {
    // The box is in screen pixels, so each candidate size is scaled before it is measured.
    FontAtlas* atlas = Atlas(static_cast<int>(std::lround(size * scale)));
    if (!atlas) return true;
    TextLayoutOptions opt;
    opt.maxWidth = wrap ? box.size.x : 0;
    opt.lineSpacing = lineSpacing;
    TextLayout l = atlas->Layout(text, opt);
    return l.height <= box.size.y + 0.5f && l.width <= box.size.x + 0.5f;
  };
  // Largest size that fits, by bisection (sizes that fit form a prefix).
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounding up guarantees progress: with lo 10 and hi 11, rounding down would try 10 again and
    // loop forever.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

void Text::Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) {
  Vec4 c = DrawColor();
  c.a *= ctx.alpha;
  // Returning here leaves lastSize_ at the size of an earlier draw.
  if (text.empty() || c.a <= 0) return;
  const float scale = ctx.scale > 0 ? ctx.scale : 1.0f;
  int size = resizeTextForBestFit ? FitSize(box, scale) : fontSize;
  lastSize_ = size;
  int pixels = static_cast<int>(std::lround(size * scale));
  FontAtlas* atlas = Atlas(pixels);
  if (!atlas) return;

  const int anchor = static_cast<int>(alignment);
  const Vec2 frac = ui::AnchorFraction(anchor);
  // Only the horizontal part of the anchor is in the key: upper-centre 1 and lower-centre 7 both
  // give 1 and share a layout. The atlas generation is included so that glyph placements from an
  // earlier generation aren't reused.
  Key key{text,
          font,
          pixels,
          horizontalOverflow == HorizontalWrapMode::Wrap ? box.size.x : 0,
          lineSpacing,
          anchor % 3,
          atlas->Generation()};
  // The key holds the font name from before the bold swap, so the atlas pointer is compared as
  // well to notice a change of style.
  if (!(key == key_) || layoutAtlas_ != atlas) {
    TextLayoutOptions opt;
    opt.maxWidth = key.maxWidth;
    opt.lineSpacing = lineSpacing;
    opt.align = frac.x == 0   ? TextHAlign::Left
                : frac.x == 1 ? TextHAlign::Right
                              : TextHAlign::Center;
    layout_ = atlas->Layout(text, opt);
    key_ = key;
    layoutAtlas_ = atlas;
  }
  // The block's top-left corner: horizontally the layout already aligned lines within the wrap
  // width; unwrapped text is placed as a block by the anchor.
  float left = box.min.x;
  // For example, centred text 120 wide in a box 200 wide moves right by 80 * 0.5 = 40.
  if (key.maxWidth <= 0) left += (box.size.x - layout_.width) * frac.x;
  // The y axis points up, so the block hangs down from the box's top edge. With a box 100 high and
  // text 40 high, middle alignment lowers it by 60 * 0.5 = 30, and upper alignment by 0.
  float top = box.Max().y - (box.size.y - layout_.height) * (1 - frac.y);
  // Whole-pixel origins keep the glyph images from being blurred by a fractional offset.
  left = std::round(left);
  top = std::round(top);
  PictureRef pic = atlas->GetPicture();
  for (const PlacedGlyph& g : layout_.glyphs) {
    Draw2DItem item;
    item.kind = Draw2DItem::Kind::Picture;
    item.picture = pic;
    item.alphaOnly = true;
    item.color = c;
    item.box = {left + g.x0, top + g.y0, g.x1 - g.x0, g.y1 - g.y0};
    item.uv = Vec4(g.u0, g.v0, g.u1, g.v1);
    item.clipped = ctx.clipped;
    item.clip = ToRect2D(ctx.clip);
    out.push_back(std::move(item));
  }
}

Vec2 Text::PreferredSize() {
  // No canvas scale is applied, which keeps the result in UI units, and best fit is ignored.
  // Without an atlas both sides are -1.
  FontAtlas* atlas = Atlas(fontSize);
  if (!atlas) return Vec2(-1);
  TextLayoutOptions opt;
  opt.lineSpacing = lineSpacing;
  TextLayout l = atlas->Layout(text, opt);
  return Vec2(l.width, l.height);
}

}  // namespace pt
