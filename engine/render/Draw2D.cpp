/*
 * Turns picture requests into 2D items and, through a FrameEnd hook, moves each frame's list into
 * lastFrame_ and starts an empty one.
 */
#include "engine/render/Draw2D.h"

namespace pt {

Draw2D::Draw2D(Engine& engine) : engine_(engine) {
  // FrameEnd runs after rendering, so the renderer has drawn this frame's items by then.
  hook_ = engine_.AddPhaseHook(Phase::FrameEnd, [this] { EndFrame(); });
}

Draw2D::~Draw2D() {
  // The hook captures this, so it must not outlive the object.
  engine_.RemovePhaseHook(hook_);
}

void Draw2D::DrawTexture(const Rect2D& rect, const PictureRef& picture, const Vec4& tint) {
  if (!picture || rect.w <= 0 || rect.h <= 0) return;
  Draw2DItem item;
  item.kind = Draw2DItem::Kind::Picture;
  item.picture = picture;
  item.color = tint;
  float screenHeight = static_cast<float>(engine_.App().ScreenHeight());
  // Flips to a bottom-left origin: y 10, height 50 on a 1080 screen gives 1020.
  item.box = {rect.x, screenHeight - rect.y - rect.h, rect.w, rect.h};
  Submit(item);
}

void Draw2D::DrawTexture(const Rect2D& rect, const TextureRef& texture, const Vec4& tint) {
  if (texture) DrawTexture(rect, texture->picture, tint);
}

void Draw2D::EndFrame() {
  // Swapping keeps both vectors' storage for reuse.
  lastFrame_.swap(items_);
  items_.clear();
}

}  // namespace pt
