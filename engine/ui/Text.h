#pragma once
#include <string>

#include "engine/image/FontAtlas.h"
#include "engine/ui/Graphic.h"

namespace pt {

// The nine places text can sit in its rect (upper-centre 1, lower-centre 7).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
enum class FontStyle { Normal = 0, Bold = 1 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

// A text label: UTF-8 text in a DejaVu font, sized in UI units (so it scales with the canvas),
// wrapped to its rect's width and placed by its alignment. Best fit shrinks (or grows) the size
// within the given range until the text fits the rect.
class Text : public Graphic {
 public:
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 28;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  Text();
  static void Reflect(TypeBuilder<Text>& t);

  void SetText(const std::string& value) { text = value; }
  const std::string& GetText() const { return text; }

  void Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) override;
  // The text's extent in UI units at its font size, unwrapped.
  Vec2 PreferredSize() override;
  // The font size used by the last drawing (differs from `fontSize` with best fit).
  int LastDrawnSize() const { return lastSize_; }

 private:
  FontAtlas* Atlas(int pixelSize);
  int FitSize(const ui::Box& box, float scale);

  int lastSize_ = 0;
  FontLibrary* fonts_ = nullptr;  // the engine's, looked up once
  // Cache of the last layout, rebuilt when anything it depends on changes.
  struct Key {
    std::string text, font;
    int pixels = 0;
    float maxWidth = 0, lineSpacing = 1;
    int align = 0;
    uint64_t generation = 0;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  TextLayout layout_;
  FontAtlas* layoutAtlas_ = nullptr;
};

}  // namespace pt
