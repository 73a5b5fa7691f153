/*
 * Checks UTF-8 decoding, then the path from a font library through a sized atlas to glyph metrics,
 * kerning, line layout and texture coordinates. The fixture-based tests share no state, because
 * GoogleTest builds a fresh library and atlas for each of them. Glyph boxes count picture pixels
 * with rows going down, while baselines and texture v go up, so some expectations flip between the
 * two. Atlas growth is observed through a generation number that a finished layout also carries.
 */
#include <gtest/gtest.h>

#include "engine/image/FontAtlas.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

TEST(FontAtlas, Utf8DecodingAndMalformedBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},                        // é
      {"\xE2\x82\xAC", {0x20AC}},                  // €
      {"\xF0\x9F\x90\xB6", {0x1F436}},             // dog face
      {"\xC3", {0xFFFD}},                          // cut short
      {"\x80x", {0xFFFD, 'x'}},                    // stray continuation
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The loop has no increment: DecodeUtf8 moves pos itself and has to take at least one byte
    // even from bad input, or this would not end. Rejected bytes are replaced one by one, so the
    // overlong pair gives two U+FFFD and the surrogate's three bytes give three.
    for (size_t pos = 0; pos < c.text.size();) got.push_back(DecodeUtf8(c.text, pos));
    EXPECT_EQ(got, c.want) << c.text;
  }
}

class FontAtlasTest : public ::testing::Test {
 protected:
  // Must stay above font: members initialise in declaration order, and font is fetched from this
  // library.
  FontLibrary fonts;
  FontAtlas* font = fonts.Get(FontLibrary::kRegular, 24);
};

TEST_F(FontAtlasTest, MetricsAndGlyphCoverage) {
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->Ascent(), 15);
  EXPECT_LT(font->Descent(), 0);
  EXPECT_GE(font->LineHeight(), font->Ascent() - font->Descent());
  const FontAtlas::Glyph& a = font->GetGlyph('A');
  EXPECT_GT(a.advance, 10);
  ASSERT_GT(a.pw, 0);
  // The glyph's atlas pixels hold coverage.
  PictureRef pic = font->GetPicture();
  int covered = 0;
  // Offset 3 is the alpha byte of a four-byte RGBA pixel; the comparison adds 1 for a pixel more
  // than about half covered.
  for (int y = a.py; y < a.py + a.ph; ++y)
    for (int x = a.px; x < a.px + a.pw; ++x)
      covered += pic->rgba[(static_cast<size_t>(y) * pic->width + x) * 4 + 3] > 128;
  EXPECT_GT(covered, 10);
  EXPECT_EQ(font->GetGlyph(' ').pw, 0);
  EXPECT_GT(font->GetGlyph(' ').advance, 0);
  // Same library, same size: same atlas; bold is another.
  EXPECT_EQ(fonts.Get(FontLibrary::kRegular, 24), font);
  FontAtlas* bold = fonts.Get(FontLibrary::kBold, 24);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, font);
  EXPECT_GT(bold->Measure("Hello").x, font->Measure("Hello").x);
}

TEST_F(FontAtlasTest, MeasureKerningAndNewlines) {
  Vec2 one = font->Measure("Hello");
  Vec2 two = font->Measure("Hello\nHello");
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_NEAR(two.y, one.y + font->LineHeight(), 1e-3);
  // DejaVu kerns "AV" tighter than the plain advances.
  EXPECT_LT(font->Kerning('A', 'V'), 0);
  EXPECT_LT(font->Measure("AV").x, font->GetGlyph('A').advance + font->GetGlyph('V').advance);
}

TEST_F(FontAtlasTest, WrapAndAlign) {
  const float wordW = font->Measure("word").x;
  TextLayoutOptions opt;
  // Two words and the space between them fit, three words do not, so four words make two lines.
  opt.maxWidth = wordW * 2.5f;
  TextLayout layout = font->Layout("word word word word", opt);
  ASSERT_EQ(layout.lines.size(), 2u);
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, opt.maxWidth);
  EXPECT_LT(layout.lines[1].baseline, layout.lines[0].baseline);
  // A word longer than the width breaks inside the word rather than overflowing.
  opt.maxWidth = wordW * 0.6f;
  TextLayout broken = font->Layout("word", opt);
  EXPECT_GE(broken.lines.size(), 2u);
  for (const TextLine& line : broken.lines) EXPECT_LE(line.width, opt.maxWidth + 0.01f);

  opt.maxWidth = 300;
  for (TextHAlign align : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
    opt.align = align;
    TextLayout l = font->Layout("Hi", opt);
    float expected = align == TextHAlign::Left    ? 0
                     : align == TextHAlign::Right ? 300 - l.lines[0].width
                                                  : (300 - l.lines[0].width) / 2;
    EXPECT_NEAR(l.lines[0].offsetX, expected, 1.0f);
  }
}

TEST_F(FontAtlasTest, UvsPointAtTheGlyphAndSurviveGrowth) {
  TextLayout l = font->Layout("A");
  ASSERT_EQ(l.glyphs.size(), 1u);
  const PlacedGlyph& p = l.glyphs[0];
  const FontAtlas::Glyph& g = font->GetGlyph('A');
  PictureRef pic = font->GetPicture();
  EXPECT_NEAR(p.u0 * pic->width, g.px, 1e-3);
  // v is 1 at the picture's top row, so the glyph's top edge py pairs with v1, not v0.
  EXPECT_NEAR((1 - p.v1) * pic->height, g.py, 1e-3);
  EXPECT_GT(p.v1, p.v0);
  // Many new glyphs force the atlas to grow; placed pixels keep their place.
  std::string many;
  for (uint32_t c = 0x100; c < 0x600; ++c) {
    // Two-byte UTF-8 covers this whole range: 0x100 becomes C4 80 and 0x5FF becomes D7 BF.
    char buf[3] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0};
    many += buf;
  }
  FontAtlas* big = fonts.Get(FontLibrary::kRegular, 64);
  // Taken by value, so the comparison after growth is against the old position and not a reference
  // to the current entry.
  const FontAtlas::Glyph before = big->GetGlyph('A');
  uint64_t gen = big->Generation();
  TextLayout grown = big->Layout(many);
  EXPECT_GT(big->Generation(), gen);
  // UVs are fractions of the picture size, so growth changes them even where pixels stay put. The
  // layout has to carry the generation reached after its own glyphs were added.
  EXPECT_EQ(grown.atlasGeneration, big->Generation());
  EXPECT_EQ(big->GetGlyph('A').px, before.px);
  EXPECT_EQ(big->GetGlyph('A').py, before.py);
}

TEST(FontLibrary, MissingFontIsAnErrorOnce) {
  test::LogCapture log;
  FontLibrary fonts;
  EXPECT_EQ(fonts.Get("NoSuchFont", 20), nullptr);
  EXPECT_EQ(fonts.Get("NoSuchFont", 30), nullptr);
  EXPECT_EQ(log.Count("NoSuchFont"), 1);
}

}  // namespace
}  // namespace pt
