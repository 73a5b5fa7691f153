#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/image/Picture.h"
#include "engine/render/Texture.h"

namespace pt {

// A box in screen pixels, origin at the bottom-left corner, y up.
struct Rect2D {
  float x = 0, y = 0, w = 0, h = 0;
};

// One thing to draw on top of the 3D scene, already tinted and faded by the caller.
struct Draw2DItem {
  enum class Kind { Rect, Picture };
  Kind kind = Kind::Rect;
  Rect2D box;
  Vec4 color{1};
  float radius = 0;        // Rect: rounded corners, pixels
  PictureRef picture;      // Picture: what to show (a font atlas for text glyphs)
  Vec4 uv{0, 0, 1, 1};     // Picture: u0, v0 (bottom-left), u1, v1 (top-right)
  bool alphaOnly = false;  // Picture: use only the picture's alpha, coloured by `color` (glyphs)
  bool clipped = false;
  Rect2D clip;  // when clipped, nothing outside this box shows
};

// The 2D layer of a frame: items submitted during the frame are drawn after the 3D scene, in
// the order submitted, then cleared. Headless, items are collected and cleared the same way, so
// tests can read what would have been drawn.
class Draw2D : public Service {
 public:
  explicit Draw2D(Engine& engine);
  ~Draw2D() override;

  void Submit(const Draw2DItem& item) { items_.push_back(item); }
  // Immediate-mode drawing (a test scene's crosshair): the picture stretched over `rect`, a box
  // in pixels measured from the top-left corner of the screen with y pointing down, drawn on
  // top of this frame only. A missing picture draws nothing.
  void DrawTexture(const Rect2D& rect, const PictureRef& picture, const Vec4& tint = Vec4(1));
  void DrawTexture(const Rect2D& rect, const TextureRef& texture, const Vec4& tint = Vec4(1));
  const std::vector<Draw2DItem>& Items() const { return items_; }
  // Items of the last finished frame (what the screen shows now).
  const std::vector<Draw2DItem>& LastFrame() const { return lastFrame_; }

  // Called by the renderer once the frame's items are drawn (headless: at the render moment).
  void EndFrame();

 private:
  Engine& engine_;
  int hook_ = -1;
  std::vector<Draw2DItem> items_;
  std::vector<Draw2DItem> lastFrame_;
};

}  // namespace pt
