// The sky behind everything: a gradient from the horizon to the top, the ground colour below
// the horizon, and a glow around the sun.
#include "engine/render/GlRendererImpl.h"

#include "engine/render/RenderSettings.h"

namespace pt {

void GlRenderer::Impl::DrawSky(const Mat4& view, const Mat4& proj, const Environment& env,
                               const Vec3& sunDir, const Vec3& sunColor, RenderStats& stats) {
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky.Use();
  Mat4 skyView = view;
  skyView[3] = Vec4(0, 0, 0, 1);
  sky.Set("uInvViewProj", glm::inverse(proj * skyView));
  sky.Set("uTop", Vec3(env.skyTopColor));
  sky.Set("uHorizon", Vec3(env.skyHorizonColor));
  sky.Set("uGround", Vec3(env.skyGroundColor));
  sky.Set("uSunDir", sunDir);
  sky.Set("uSunGlow", glm::min(sunColor, Vec3(1)) * Vec3(1.0f, 0.9f, 0.7f));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls++;
  glDepthMask(GL_TRUE);
}

}  // namespace pt
