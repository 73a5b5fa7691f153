// Effects over the lit scene: light beams, contact shadows, particles and 3D text.
#include "engine/render/GlRendererImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/image/FontAtlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

namespace pt {

// Draws light beams as open cones that add their light to the picture. It counts on the caller
// having blending on and depth writes off, and puts back the usual blend function and culling
// before it returns.
void GlRenderer::Impl::DrawBeams(RenderSystem& system, const Mat4& viewProj, const Vec3& cameraPos,
                                 RenderStats& stats) {
  std::vector<LightBeam*> beams;
  for (LightBeam* b : system.Beams())
    if (b->IsActiveAndEnabled() && b->length > 0) beams.push_back(b);
  if (beams.empty()) return;
  // Adding gives the same sum in any order, so beams need no far-to-near sort.
  glBlendFunc(GL_ONE, GL_ONE);
  // The cone has no caps and its inside can be seen, so both faces are drawn.
  glDisable(GL_CULL_FACE);
  beam.Use();
  beam.Set("uViewProj", viewProj);
  beam.Set("uCameraPos", cameraPos);
  for (LightBeam* b : beams) {
    // The angle spans the whole cone, hence the half. Clamping keeps the tangent finite: top
    // radius 0.1, length 4 and angle 60 give 0.1 + 4 * 0.577 = 2.41.
    float bottom = b->topRadius +
                   b->length * std::tan(glm::clamp(b->angle, 1.0f, 170.0f) * 0.5f * math::kDeg2Rad);
    // One open cone per shape, shared by beams of the same size.
    uint64_t key = static_cast<uint64_t>(std::lround(b->topRadius * 1000)) * 1000003u +
                   static_cast<uint64_t>(std::lround(bottom * 1000)) * 7919u +
                   static_cast<uint64_t>(std::lround(b->length * 1000));
    MeshRef& cone = beamMeshes[key];
    if (!cone) {
      auto m = std::make_shared<Mesh>();
      const int segments = 20;
      // The last pair of vertices repeats the first position with u = 1. Without it the final
      // segment would run the texture backwards from 0.95 to 0.
      for (int s = 0; s <= segments; ++s) {
        float a = 6.2831853f * s / segments;
        Vec3 d(std::sin(a), 0, std::cos(a));
        m->vertices.push_back(d * b->topRadius);
        m->vertices.push_back(d * bottom + Vec3(0, -b->length, 0));
        // The side is straight from top to bottom, so both rings share one normal. Its y part
        // tilts it up by the cone's slope, at right angles to the side.
        Vec3 n = glm::normalize(Vec3(d.x, (bottom - b->topRadius) / b->length, d.z));
        m->normals.push_back(n);
        m->normals.push_back(n);
        m->uv.push_back(Vec2(float(s) / segments, 0));
        m->uv.push_back(Vec2(float(s) / segments, 1));
      }
      for (uint32_t s = 0; s < segments; ++s) {
        uint32_t i = s * 2;
        // Even indices are the top ring and odd ones the bottom, so each segment is two triangles
        // between pairs i and i + 2.
        m->triangles.insert(m->triangles.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
      }
      m->RecalculateBounds();
      cone = m;
    }
    Mat4 model = b->GetTransform().LocalToWorldMatrix();
    if (b->alongForward) model = model * glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
    beam.Set("uModel", model);
    beam.Set("uColor", Vec4(ToLinear(Vec3(b->color)), b->color.a));
    GpuMesh& g = MeshFor(cone);
    glBindVertexArray(g.vao);
    // BindInstances switches these attributes on in a mesh's vertex array, and they stay on there.
    // This draw isn't instanced and must not read the instance buffer; the next batch enables them
    // again.
    for (GLuint a = 3; a <= 8; ++a) glDisableVertexAttribArray(a);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    stats.drawCalls++;
  }
  glBindVertexArray(0);
  // Particles and texts are drawn after the beams and need normal alpha blending.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

// Draws one flat square per visible patch, all in a single draw. Each active shadow costs a ray
// cast here. When there is something to draw, blending is left on and depth writes off, so the
// caller must set its own state afterwards.
void GlRenderer::Impl::DrawContactShadows(RenderSystem& system, const Mat4& viewProj,
                                          const Vec3& cameraPos, const Environment& env,
                                          RenderStats& stats) {
  std::vector<SpriteVertex> verts;
  for (ContactShadow* s : system.ContactShadows()) {
    if (!s->IsActiveAndEnabled()) continue;
    ContactShadow::Patch p = s->Place();
    if (p.alpha <= 0.001f) continue;
    // Melts into the fog with everything else.
    float distance = glm::length(p.centre - cameraPos);
    // The range test also prevents a division by zero. With fog from 50 to 150, a patch 100 away
    // keeps half its alpha.
    if (env.fog && env.fogEndDistance > env.fogStartDistance)
      p.alpha *= 1.0f - glm::clamp((distance - env.fogStartDistance) /
                                       (env.fogEndDistance - env.fogStartDistance),
                                   0.0f, 1.0f);
    // A square on the ground's plane, lifted a little so it also covers decoration drawn just
    // above the ground's collider (paths, paving) and never fights the ground's depth.
    Vec3 n = p.normal;
    // The helper axis must not be parallel to the normal, or the cross product would be zero and
    // normalizing it would give NaN. Flat ground with normal (0, 1, 0) uses z and gets side (-1,
    // 0, 0).
    Vec3 side = glm::normalize(glm::cross(std::abs(n.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0), n));
    Vec3 along = glm::cross(n, side);
    Vec3 c = p.centre + n * 0.05f;
    Vec3 r = side * p.radius, u = along * p.radius;
    Vec4 color(0.13f, 0.15f, 0.24f, p.alpha);
    SpriteVertex a{c - r - u, {0, 0}, color}, b{c + r - u, {1, 0}, color},
        d{c + r + u, {1, 1}, color}, e{c - r + u, {0, 1}, color};
    verts.insert(verts.end(), {a, b, d, a, d, e});
  }
  if (verts.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Patches are tested against depth but don't write it, so overlapping ones blend instead of
  // cutting each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the squares towards the viewer in depth, more so at grazing angles, where
  // precision is worst.
  glPolygonOffset(-1.0f, -2.0f);
  DrawSprites(verts, viewProj, 2, whiteTexture, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the particles of all active systems as squares facing the camera. They are pooled before
// sorting, because sorting each system alone would blend wrongly where two systems overlap.
void GlRenderer::Impl::DrawParticles(RenderSystem& system, Camera& camera, RenderStats& stats) {
  std::vector<SpriteVertex> verts;
  Vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
  Vec3 cameraPos = camera.GetTransform().Position();
  struct Sorted {
    float distance;
    Vec3 p;
    Vec4 c;
    float s;
  };
  std::vector<Sorted> all;
  for (ParticleSystem* ps : system.ParticleSystems()) {
    if (!ps->IsActiveAndEnabled()) continue;
    for (const auto& p : ps->Particles()) {
      Vec3 w = ps->WorldPosition(p);
      all.push_back({glm::length(w - cameraPos), w, ps->ColorOf(p), ps->SizeOf(p)});
    }
  }
  if (all.empty()) return;
  std::sort(all.begin(), all.end(),
            [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
  verts.reserve(all.size() * 6);
  for (const Sorted& s : all) {
    // Size is the full width, so each corner lies half of it from the centre along the camera's
    // axes.
    Vec3 r = right * (s.s * 0.5f), u = up * (s.s * 0.5f);
    SpriteVertex a{s.p - r - u, {0, 0}, s.c}, b{s.p + r - u, {1, 0}, s.c},
        c{s.p + r + u, {1, 1}, s.c}, d{s.p - r + u, {0, 1}, s.c};
    verts.insert(verts.end(), {a, b, c, a, c, d});
  }
  DrawSprites(verts, camera.ViewProjection(), 0, whiteTexture, stats);
  stats.particles += static_cast<int>(all.size());
}

// Uploads and draws a triangle list for patches, particles and texts. Blending and depth state
// come from the caller. Culling is off during the draw, since a square or text may be seen from
// behind, and is on again afterwards.
void GlRenderer::Impl::DrawSprites(const std::vector<SpriteVertex>& verts, const Mat4& viewProj,
                                   int mode, GLuint texture, RenderStats& stats) {
  glDisable(GL_CULL_FACE);
  sprite.Use();
  sprite.Set("uViewProj", viewProj);
  sprite.Set("uMode", mode);
  sprite.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  // Fresh storage on each call lets several sprite draws in one frame share the buffer without
  // overwriting vertices still waiting to be drawn.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)),
               verts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  glBindVertexArray(0);
  stats.drawCalls++;
  glEnable(GL_CULL_FACE);
}

// Draws all 3D texts in one go, which works because they share one font atlas. Glyphs lie in each
// text's own plane and follow its transform; they don't turn to the camera.
void GlRenderer::Impl::DrawTexts(Engine& engine, RenderSystem& system, const Mat4& viewProj,
                                 RenderStats& stats) {
  std::vector<TextMesh*> texts;
  for (TextMesh* t : system.Texts())
    if (t->IsActiveAndEnabled() && !t->text.empty()) texts.push_back(t);
  if (texts.empty()) return;
  FontAtlas* font = engine.GetService<FontLibrary>().Get(FontLibrary::kBold, 48);
  if (!font) return;
  std::vector<SpriteVertex> verts;
  for (TextMesh* t : texts) {
    TextLayout layout = font->Layout(t->text);
    // From font pixels to the text's own units: a line height of 0.5 with a 50 pixel font gives
    // 0.01.
    float scale = t->LineHeight() / std::max(1.0f, font->LineHeight());
    // The anchor counts through a grid three wide. Value 5 is column 2, row 1: the text moves left
    // by its full width and up by half its height.
    int col = static_cast<int>(t->anchor) % 3, row = static_cast<int>(t->anchor) / 3;
    float ox = -layout.width * (col * 0.5f), oy = layout.height * (row * 0.5f);
    const Mat4& m = t->GetTransform().LocalToWorldMatrix();
    for (const PlacedGlyph& g : layout.glyphs) {
      auto at = [&](float x, float y) {
        return Vec3(m * Vec4((x + ox) * scale, (y + oy) * scale, 0, 1));
      };
      SpriteVertex a{at(g.x0, g.y0), {g.u0, g.v0}, t->color},
          b{at(g.x1, g.y0), {g.u1, g.v0}, t->color}, c{at(g.x1, g.y1), {g.u1, g.v1}, t->color},
          d{at(g.x0, g.y1), {g.u0, g.v1}, t->color};
      verts.insert(verts.end(), {a, b, c, a, c, d});
    }
  }
  if (verts.empty()) return;
  DrawSprites(verts, viewProj, 1, TextureFor(font->GetPicture(), false, true), stats);
}

}  // namespace pt
