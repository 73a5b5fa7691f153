/*
 * Turns a font file into a growing alpha atlas and lays UTF-8 text out against it. FontLibrary
 * caches the file bytes by name and the atlases by name and size; FontAtlas keeps those bytes
 * alive, rasterizes a glyph the first time it is asked for, and packs it into rows called shelves.
 * Layout decodes the text, breaks it into lines, places the glyphs, aligns them and fills in the
 * uvs last, because any glyph lookup before that may enlarge the picture. Init has to succeed
 * before the other atlas methods run, since they rely on its font info, scale and picture.
 */
#include "engine/image/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace pt {

// `pos` must be below text.size(), as the first byte is read unchecked. The lead byte gives the
// count of continuation bytes, and each of those adds six bits: E2 82 AC starts at 0x2, becomes
// 0x82, then 0x20AC, and `pos` moves by 3.
uint32_t DecodeUtf8(std::string_view text, size_t& pos) {
  constexpr uint32_t kBad = 0xFFFD;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t b0 = byte(pos);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return kBad;
  }
  // The last continuation byte sits at pos + extra, so a sequence cut off by the end of the text
  // is rejected before it is read.
  if (pos + extra >= text.size()) {
    ++pos;
    return kBad;
  }
  for (int i = 1; i <= extra; ++i) {
    uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kBad;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value each length may encode, indexed by `extra`. It rejects overlong forms: C0 80
  // decodes to 0, below the 0x80 that two bytes need. Surrogates and values above 0x10FFFF are
  // refused too.
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kBad;
  }
  pos += extra + 1;
  return cp;
}

// Defined here so that the header does not need stb_truetype. The destructor is defaulted below
// this point because unique_ptr needs the complete type to delete it.
struct FontAtlas::Impl {
  stbtt_fontinfo info{};
};

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, int pixelSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("FontAtlas: cannot open font file '" + path + "'");
    return nullptr;
  }
  auto data = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                     std::istreambuf_iterator<char>());
  return FromData(std::move(data), pixelSize, path);
}

std::unique_ptr<FontAtlas> FontAtlas::FromData(std::shared_ptr<const std::vector<uint8_t>> data,
                                               int pixelSize, const std::string& name) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  if (!atlas->Init(std::move(data), pixelSize, name)) return nullptr;
  return atlas;
}

bool FontAtlas::Init(std::shared_ptr<const std::vector<uint8_t>> data, int pixelSize,
                     const std::string& name) {
  name_ = name;
  if (!data || data->size() < 12) {
    Log::Error("FontAtlas: '" + name + "' is not a font file");
    return false;
  }
  if (pixelSize < 1) {
    Log::Error("FontAtlas: '" + name + "' asked for pixel size " + std::to_string(pixelSize) +
               "; using 1");
    pixelSize = 1;
  }
  // stbtt_fontinfo keeps a raw pointer into these bytes, so the atlas must share ownership of them
  // for as long as impl_ is used.
  data_ = std::move(data);
  impl_ = std::make_unique<Impl>();
  // Index 0 picks the first font when the file is a collection; a negative offset means no font
  // was recognised.
  int offset = stbtt_GetFontOffsetForIndex(data_->data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, data_->data(), offset)) {
    Log::Error("FontAtlas: '" + name + "' is not a font file stb_truetype can read");
    return false;
  }
  pixelSize_ = pixelSize;
  // The scale maps ascent minus descent to pixelSize. With ascent 800, descent -200 and gap 90 at
  // 20 pixels it is 0.02, so the line height becomes 1090 * 0.02 = 21.8.
  scale_ = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  ascent_ = ascent * scale_;
  descent_ = descent * scale_;
  lineHeight_ = (ascent - descent + gap) * scale_;

  // About the room the printable ASCII set takes at this size (its glyph boxes cover some 45
  // squares of the pixel size, shelves waste a little): a power-of-two width, and a height that
  // doubles when more glyphs come. A big atlas is megabytes twice over, here and on the GPU.
  const float area = 64.0f * (pixelSize + 2) * (pixelSize + 2);
  // At pixel size 32 the area is 64 * 34 * 34 = 73984: the width stops at 512, and the height at
  // 256 because 512 * 128 is still too small.
  int width = 64;
  while (width < 2048 && static_cast<float>(width) * width < area) width *= 2;
  int height = 32;
  while (height < width && static_cast<float>(width) * height < area) height *= 2;
  picture_ = std::make_shared<Picture>();
  picture_->width = width;
  picture_->height = height;
  picture_->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  // Empty pixels are white with zero alpha, so filtering at a glyph's edge does not blend in
  // black.
  for (size_t i = 0; i < picture_->rgba.size(); i += 4)
    picture_->rgba[i] = picture_->rgba[i + 1] = picture_->rgba[i + 2] = 255;
  picture_->id = Picture::NextId();
  picture_->version = 1;
  // Needs the font info, scale and picture set above, as each call may rasterize into the picture.
  for (uint32_t c = 32; c < 127; ++c) GetGlyph(c);
  return true;
}

// Glyphs without pixels are cached as well, so one that did not fit is neither retried nor logged
// again. References stay valid while other glyphs are added, because unordered_map does not move
// its elements on a rehash.
const FontAtlas::Glyph& FontAtlas::GetGlyph(uint32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(codepoint, Rasterize(codepoint)).first->second;
}

// Places a w by h box on the current shelf, leaving one pixel between neighbours and at the
// borders. False means the box is too wide for the picture or there is no height left; only the
// second can be cured by Grow.
bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
  const int W = picture_->width, H = picture_->height;
  if (w + 2 > W) return false;
  // The new shelf is kept even if the height test below fails. A retry after Grow then starts at
  // its left edge and does not skip another row.
  if (shelfX_ + w + 1 > W) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > H) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

void FontAtlas::Grow() {
  // Rows are top first, so doubling the height keeps every placed glyph's pixels where they
  // are; only the uvs (relative to the height) change.
  const int W = picture_->width;
  picture_->rgba.resize(static_cast<size_t>(W) * picture_->height * 2 * 4, 0);
  for (size_t i = static_cast<size_t>(W) * picture_->height * 4; i < picture_->rgba.size(); i += 4)
    picture_->rgba[i] = picture_->rgba[i + 1] = picture_->rgba[i + 2] = 255;
  picture_->height *= 2;
  ++picture_->version;
  // Tells holders of a TextLayout that its uvs are stale; version alone also changes for each
  // added glyph, which leaves existing uvs correct.
  ++generation_;
}

FontAtlas::Glyph FontAtlas::Rasterize(uint32_t codepoint) {
  Glyph g;
  const stbtt_fontinfo& info = impl_->info;
  g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info, g.index, &advance, &lsb);
  g.advance = advance * scale_;
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBox(&info, g.index, scale_, scale_, &ix0, &iy0, &ix1, &iy1);
  int w = ix1 - ix0, h = iy1 - iy0;
  // Glyphs with no outline, such as the space, take no atlas room but still return their advance.
  if (w <= 0 || h <= 0) return g;
  int x = 0, y = 0;
  // Each pass doubles the height until the box fits. Growth stops once the height reaches 4096,
  // and a box wider than the picture gives up at once because Grow never widens it.
  while (!Reserve(w, h, x, y)) {
    if (picture_->height >= 4096 || w + 2 > picture_->width) {
      Log::Error("FontAtlas: '" + name_ + "' atlas is full; glyph " + std::to_string(codepoint) +
                 " is not drawn");
      return g;
    }
    Grow();
  }
  std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale_, scale_, g.index);
  // Only the alpha byte is written; RGB stays white from Init or Grow.
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      picture_->rgba[((static_cast<size_t>(y + row) * picture_->width) + x + col) * 4 + 3] =
          bitmap[static_cast<size_t>(row) * w + col];
  ++picture_->version;
  g.px = x;
  g.py = y;
  g.pw = w;
  g.ph = h;
  // stb's box has y down from the baseline; ours is y up.
  g.x0 = static_cast<float>(ix0);
  g.x1 = static_cast<float>(ix1);
  // The negation also swaps top and bottom: a stb box from -10 to 3 becomes y0 = -3 and y1 = 10.
  g.y0 = static_cast<float>(-iy1);
  g.y1 = static_cast<float>(-iy0);
  return g;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) {
  // The left code point fills the high 32 bits, so the pairs "AV" and "VA" get separate entries.
  uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  int a = GetGlyph(left).index, b = GetGlyph(right).index;
  float k = stbtt_GetGlyphKernAdvance(&impl_->info, a, b) * scale_;
  kerning_.emplace(key, k);
  return k;
}

Vec2 FontAtlas::Measure(std::string_view text) {
  TextLayout layout = Layout(text);
  return {layout.width, layout.height};
}

TextLayout FontAtlas::Layout(std::string_view text, const TextLayoutOptions& options) {
  TextLayout out;
  std::vector<uint32_t> cps;
  cps.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) cps.push_back(DecodeUtf8(text, pos));

  // Break into lines: each entry is [begin, end) of code points, without the break itself.
  struct Span {
    size_t begin, end;
  };
  std::vector<Span> spans;
  const bool wrap = options.maxWidth > 0;
  size_t lineStart = 0;
  float pen = 0;
  // SIZE_MAX means that the current line has no space to break at yet.
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < cps.size(); ++i) {
    uint32_t c = cps[i];
    if (c == '\n') {
      spans.push_back({lineStart, i});
      lineStart = i + 1;
      pen = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    if (c == '\r') continue;
    float advance = GetGlyph(c).advance + (i > lineStart ? Kerning(cps[i - 1], c) : 0);
    // A space never triggers a wrap, so trailing spaces may hang past the limit. Requiring i >
    // lineStart leaves at least one code point on a line even when maxWidth is narrower than a
    // glyph.
    if (wrap && c != ' ' && pen + advance > options.maxWidth && i > lineStart) {
      // With maxWidth 50 and 10-pixel advances, "aaa bbb" overflows at the second b: the line [0,
      // 3) is stored, the space is dropped and the next line starts at 4. A word with no space
      // before it is cut at i instead.
      if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
        spans.push_back({lineStart, lastSpace});
        lineStart = lastSpace + 1;
      } else {
        spans.push_back({lineStart, i});
        lineStart = i;
      }
      lastSpace = SIZE_MAX;
      pen = 0;
      // The code points already moved to the new line are measured again, as the old pen included
      // the previous line. In that example the pen becomes 20.
      for (size_t j = lineStart; j <= i; ++j)
        pen += GetGlyph(cps[j]).advance + (j > lineStart ? Kerning(cps[j - 1], cps[j]) : 0);
      continue;
    }
    if (c == ' ') lastSpace = i;
    pen += advance;
  }
  // Runs for empty text too, so there is at least one line and the `size() - 1` in the height
  // below cannot wrap around.
  spans.push_back({lineStart, cps.size()});

  const float lineStep = lineHeight_ * options.lineSpacing;
  for (size_t li = 0; li < spans.size(); ++li) {
    TextLine line;
    line.baseline = -(ascent_ + lineStep * static_cast<float>(li));
    line.firstGlyph = out.glyphs.size();
    float x = 0;
    uint32_t prev = 0;
    float visibleEnd = 0;
    for (size_t i = spans[li].begin; i < spans[li].end; ++i) {
      uint32_t c = cps[i];
      if (c == '\r') continue;
      if (prev) x += Kerning(prev, c);
      const Glyph& g = GetGlyph(c);
      if (g.pw > 0) {
        PlacedGlyph p;
        p.x0 = x + g.x0;
        p.x1 = x + g.x1;
        p.y0 = line.baseline + g.y0;
        p.y1 = line.baseline + g.y1;
        p.codepoint = c;
        p.line = static_cast<int>(li);
        out.glyphs.push_back(p);
      }
      x += g.advance;
      // Trailing spaces move the pen but not the visible width, so they do not shift centred or
      // right-aligned lines.
      if (c != ' ') visibleEnd = x;
      prev = c;
    }
    line.width = visibleEnd;
    line.glyphCount = out.glyphs.size() - line.firstGlyph;
    out.width = std::max(out.width, line.width);
    out.lines.push_back(line);
  }
  out.height = lineStep * static_cast<float>(out.lines.size() - 1) + lineHeight_;

  // Alignment within the wrap width, or within the widest line.
  const float box = wrap ? options.maxWidth : out.width;
  for (TextLine& line : out.lines) {
    // Rounded down to a whole pixel so that centring does not add a half-pixel shift.
    if (options.align == TextHAlign::Center) line.offsetX = std::floor((box - line.width) * 0.5f);
    if (options.align == TextHAlign::Right) line.offsetX = box - line.width;
    for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      out.glyphs[i].x0 += line.offsetX;
      out.glyphs[i].x1 += line.offsetX;
    }
  }

  // Uvs last: rasterizing during layout may have grown the atlas.
  const float W = static_cast<float>(picture_->width), H = static_cast<float>(picture_->height);
  for (PlacedGlyph& p : out.glyphs) {
    const Glyph& g = GetGlyph(p.codepoint);
    p.u0 = g.px / W;
    p.u1 = (g.px + g.pw) / W;
    // Atlas rows count from the top while v counts from the bottom, so the glyph's lower edge, py
    // + ph, gives v0.
    p.v0 = 1.0f - (g.py + g.ph) / H;
    p.v1 = 1.0f - g.py / H;
  }
  out.atlasGeneration = generation_;
  return out;
}

std::string FontLibrary::PathFor(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return "/usr/share/fonts/truetype/dejavu/" + name + ".ttf";
}

FontAtlas* FontLibrary::Get(const std::string& name, int pixelSize) {
  // Clamped before the key is built, so sizes 1 and 4 share one atlas.
  pixelSize = std::clamp(pixelSize, 4, 256);
  auto key = std::make_pair(name, pixelSize);
  auto it = atlases_.find(key);
  if (it != atlases_.end()) return it->second.get();
  // Failure is remembered by name alone, so after one failed load no further size of that font is
  // tried or logged.
  if (failed_.count(name)) return nullptr;
  auto& data = files_[name];
  if (!data) {
    std::string path = PathFor(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Log::Error("FontLibrary: font '" + name + "' not found at '" + path + "'");
      failed_[name] = true;
      // operator[] above created an empty entry for this name; it is dropped again.
      files_.erase(name);
      return nullptr;
    }
    data = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
  }
  auto atlas = FontAtlas::FromData(data, pixelSize, name);
  if (!atlas) {
    failed_[name] = true;
    return nullptr;
  }
  return atlases_.emplace(key, std::move(atlas)).first->second.get();
}

}  // namespace pt
