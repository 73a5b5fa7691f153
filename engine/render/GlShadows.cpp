// The sun's shadow map: a depth map around what the camera looks at, from every caster in the
// sun's shadow volume (culled from the renderer grid like a view).
#include "engine/render/GlRendererImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace pt {

Mat4 ShadowMatrixFor(const Camera& camera, const Vec3& sunDir) {
  Vec3 focus = camera.GetTransform().Position() +
               camera.GetTransform().Forward() * (kShadowHalfExtent * 0.7f);
  Mat4 lightView =
      glm::lookAt(Vec3(0), -sunDir, std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  Vec3 f = Vec3(lightView * Vec4(focus, 1));
  float texel = 2 * kShadowHalfExtent / kShadowMapSize;
  f.x = std::floor(f.x / texel) * texel;
  f.y = std::floor(f.y / texel) * texel;
  Mat4 lightProj =
      glm::ortho(f.x - kShadowHalfExtent, f.x + kShadowHalfExtent, f.y - kShadowHalfExtent,
                 f.y + kShadowHalfExtent, -f.z - 120, -f.z + 120);
  return lightProj * lightView;
}

void GlRenderer::Impl::CollectCasters(RenderSystem& system, Camera& camera,
                                      const Frustum& shadowFrustum,
                                      std::vector<DrawItem>& casters) {
  // Casters come from the sun's whole shadow volume, so props just outside the view still
  // throw their shadows into it.
  found.clear();
  system.RenderersIn(shadowFrustum, static_cast<uint32_t>(camera.cullingMask), found);
  for (Renderer* r : found) {
    if (!r->castShadows) continue;
    DrawItem item;
    if (MakeItem(*r, Vec3(0), item) && item.castShadows) casters.push_back(item);
  }
}

void GlRenderer::Impl::RenderShadows(RenderSystem& system, Camera& camera, const Vec3& sunDir,
                                     RenderStats& stats) {
  shadowMatrix = ShadowMatrixFor(camera, sunDir);
  std::vector<DrawItem> casters;
  CollectCasters(system, camera, Frustum::FromMatrix(shadowMatrix), casters);
  std::sort(casters.begin(), casters.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glDisable(GL_CULL_FACE);  // thin quads and open meshes cast from both sides
  shadow.Use();
  shadow.Set("uViewProj", shadowMatrix);
  DrawBatches(casters, shadow, true, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace pt
