#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/image/Picture.h"

namespace pt {

// Decodes one UTF-8 code point at `pos` and moves `pos` past it. Malformed bytes read as
// U+FFFD and advance by one byte, so any text can be laid out.
uint32_t DecodeUtf8(std::string_view text, size_t& pos);

enum class TextHAlign { Left, Center, Right };

struct TextLayoutOptions {
  float maxWidth = 0;  // > 0: lines wrap at spaces (long words break) to fit this width
  TextHAlign align = TextHAlign::Left;
  float lineSpacing = 1;  // multiple of the font's line height
};

// A glyph placed by a layout. Positions are pixels from the block's top-left corner with y up
// (so lines go down into negative y). `uv` is u0, v0, u1, v1 with v measured from the atlas
// picture's bottom (v = 1 is its first row), the convention of 2D drawing.
struct PlacedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  uint32_t codepoint = 0;
  int line = 0;
};

struct TextLine {
  float width = 0;     // advance width of the line's visible text
  float offsetX = 0;   // where the line starts after alignment
  float baseline = 0;  // y of the baseline (negative: below the block's top)
  size_t firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0;               // widest line
  float height = 0;              // lines × line height × spacing
  uint64_t atlasGeneration = 0;  // uvs are valid while the atlas keeps this generation
};

// Glyphs of one font file at one pixel size, rasterized on first use into an alpha picture
// (white RGB, coverage in alpha) that 2D drawing and 3D text can show.
class FontAtlas {
 public:
  struct Glyph {
    float advance = 0;
    // Bitmap box relative to the pen on the baseline, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int px = 0, py = 0, pw = 0, ph = 0;  // pixels in the atlas (rows top first)
    int index = 0;                       // glyph index in the font file
  };

  // Null (and an error naming the file) when the file cannot be read or is not a font.
  static std::unique_ptr<FontAtlas> Load(const std::string& path, int pixelSize);
  static std::unique_ptr<FontAtlas> FromData(std::shared_ptr<const std::vector<uint8_t>> data,
                                             int pixelSize, const std::string& name);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  int PixelSize() const { return pixelSize_; }
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative: below the baseline
  float LineHeight() const { return lineHeight_; }
  const std::string& Name() const { return name_; }

  const Glyph& GetGlyph(uint32_t codepoint);
  // Horizontal adjustment in pixels between two neighbouring code points.
  float Kerning(uint32_t left, uint32_t right);

  // Width and height of the text without wrapping (newlines start new lines).
  Vec2 Measure(std::string_view text);
  TextLayout Layout(std::string_view text, const TextLayoutOptions& options = {});

  // The atlas picture; its pixels change (version bumps) as new glyphs are rasterized.
  PictureRef GetPicture() const { return picture_; }
  // Changes when the atlas grows, which moves every glyph's uv.
  uint64_t Generation() const { return generation_; }

 private:
  FontAtlas() = default;
  bool Init(std::shared_ptr<const std::vector<uint8_t>> data, int pixelSize,
            const std::string& name);
  Glyph Rasterize(uint32_t codepoint);
  bool Reserve(int w, int h, int& x, int& y);
  void Grow();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<const std::vector<uint8_t>> data_;
  std::string name_;
  int pixelSize_ = 0;
  float scale_ = 1, ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  std::shared_ptr<Picture> picture_;
  uint64_t generation_ = 1;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

// The game's fonts by name and pixel size, each file read once. Names: "DejaVuSans" and
// "DejaVuSans-Bold" (the system's DejaVu folder), or a path to a .ttf file.
class FontLibrary : public Service {
 public:
  explicit FontLibrary(Engine&) {}
  FontLibrary() = default;

  static constexpr const char* kRegular = "DejaVuSans";
  static constexpr const char* kBold = "DejaVuSans-Bold";

  // Null (with one error per name) when the font cannot be loaded. Sizes clamp to 4..256.
  FontAtlas* Get(const std::string& name, int pixelSize);

  // Where a font name is looked up.
  static std::string PathFor(const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files_;
  std::map<std::string, bool> failed_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace pt
