#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIMath.h"

namespace pt {

// One thing to draw, in screen pixels with y up, already tinted and faded. The UI builds these
// headless too; the renderer turns them into 2D drawing calls.
struct UIDrawItem {
  enum class Kind { Rect, Sprite, Text };
  Kind kind = Kind::Rect;
  ui::Box box;
  Vec4 color{1};
  float radius = 0;       // rounded corners (Rect)
  SpriteRef sprite;       // Sprite
  Vec4 uv{0, 0, 1, 1};    // Sprite: u0, v0 (bottom-left) and u1, v1 (top-right) of the picture
  std::string text;       // Text: one line, UTF-8; `box` is the line's box
  float fontSize = 0;
  std::string font;
  bool clipped = false;
  ui::Box clip;           // when clipped: nothing outside this box shows
};

using UIDrawList = std::vector<UIDrawItem>;

}  // namespace pt
