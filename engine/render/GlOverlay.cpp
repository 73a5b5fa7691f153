// The 2D layer over the whole screen: rounded boxes and pictures in submission order, runs with
// the same picture and clip box drawn at once.
#include "engine/render/GlRendererImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Draw2D.h"

namespace pt {

// Draws the items over the finished scene. Depth testing is off, so submission order alone decides
// what is on top, and runs never reorder items. It leaves depth testing and culling off;
// RenderCamera turns both on for itself.
void GlRenderer::Impl::DrawOverlay(const std::vector<Draw2DItem>& items, int w, int h,
                                   RenderStats& stats) {
  if (items.empty()) return;
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  overlay.Use();
  overlay.Set("uScreen", Vec2(static_cast<float>(w), static_cast<float>(h)));
  overlay.Set("uTexture", 0);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  std::vector<OverlayVertex> verts;
  verts.reserve(items.size() * 6);
  // Runs of items with the same picture and clip box go out as one draw.
  size_t start = 0;
  while (start < items.size()) {
    const Draw2DItem& first = items[start];
    const Picture* pic = first.kind == Draw2DItem::Kind::Picture ? first.picture.get() : nullptr;
    // Decides whether an item can join the current run. Plain boxes join a picture's run, since
    // their mode asks for no picture. Box, picture A, box, A, picture B becomes three draws: the
    // box, then A with the box between, then B.
    auto sameState = [&](const Draw2DItem& i) {
      const Picture* p = i.kind == Draw2DItem::Kind::Picture ? i.picture.get() : nullptr;
      if (p && pic && p != pic) return false;
      if (p && !pic) return false;
      if (i.clipped != first.clipped) return false;
      // The scissor box is set once per draw, so items with different clip boxes can't share one.
      if (i.clipped && (i.clip.x != first.clip.x || i.clip.y != first.clip.y ||
                        i.clip.w != first.clip.w || i.clip.h != first.clip.h))
        return false;
      return true;
    };
    size_t end = start;
    const Picture* runPicture = pic;
    verts.clear();
    while (end < items.size() && sameState(items[end])) {
      const Draw2DItem& i = items[end];
      bool isPicture = i.kind == Draw2DItem::Kind::Picture && i.picture;
      if (isPicture) runPicture = i.picture.get();
      // A picture item without a picture adds no vertices but doesn't break the run either.
      if (i.kind == Draw2DItem::Kind::Picture && !i.picture) {
        ++end;
        continue;
      }
      float mode = isPicture ? (i.alphaOnly ? 2.0f : 1.0f) : 0.0f;
      // Size, radius and mode travel with the vertices rather than as uniforms, so boxes of
      // different shapes fit in one draw. Mode 0 is a plain box, 1 a picture, 2 a picture used for
      // its alpha only.
      Vec4 params(i.box.w * 0.5f, i.box.h * 0.5f, i.radius, mode);
      float x0 = i.box.x, y0 = i.box.y, x1 = i.box.x + i.box.w, y1 = i.box.y + i.box.h;
      Vec2 half(i.box.w * 0.5f, i.box.h * 0.5f);
      // The fourth value is the corner's offset from the box centre. A 100 by 40 box runs from
      // (-50, -20) to (50, 20), which with the half size tells how far a pixel is from the edge.
      OverlayVertex a{{x0, y0}, {i.uv.x, i.uv.y}, i.color, -half, params};
      OverlayVertex b{{x1, y0}, {i.uv.z, i.uv.y}, i.color, {half.x, -half.y}, params};
      OverlayVertex c{{x1, y1}, {i.uv.z, i.uv.w}, i.color, half, params};
      OverlayVertex d{{x0, y1}, {i.uv.x, i.uv.w}, i.color, {-half.x, half.y}, params};
      verts.insert(verts.end(), {a, b, c, a, c, d});
      ++end;
      if (!pic && isPicture) {
        // A run that started with plain boxes takes the first picture it meets, then stays.
        pic = runPicture;
      }
    }
    if (end == start) end = start + 1;  // never stall
    // A run of nothing but missing pictures has no vertices and needs no draw.
    if (!verts.empty()) {
      if (first.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Clip boxes and GL both count from the bottom-left, so no flip is needed. A negative size
        // becomes 0 because glScissor rejects it.
        glScissor(static_cast<GLint>(std::floor(first.clip.x)),
                  static_cast<GLint>(std::floor(first.clip.y)),
                  static_cast<GLsizei>(std::ceil(std::max(0.0f, first.clip.w))),
                  static_cast<GLsizei>(std::ceil(std::max(0.0f, first.clip.h))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glActiveTexture(GL_TEXTURE0);
      PictureRef ref;
      // Pictures within a run are all the same, so the first one found serves the whole draw. A
      // run of boxes binds the white texture instead.
      for (size_t k = start; k < end; ++k)
        if (items[k].kind == Draw2DItem::Kind::Picture && items[k].picture) {
          ref = items[k].picture;
          break;
        }
      glBindTexture(GL_TEXTURE_2D, ref ? TextureFor(ref, false, true) : whiteTexture);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)),
                   verts.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
      stats.drawCalls++;
    }
    start = end;
  }
  // The scissor test also limits glBlitFramebuffer, so a clip box left on would cut the frame when
  // Render copies it out.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace pt
