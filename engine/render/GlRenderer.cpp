// The GL renderer: set-up, frame buffers, one camera's pass in order, and reading frames back.
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRendererImpl.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"

namespace pt {

namespace gl {

// Compiles one shader stage. On failure it puts the driver's log in error, frees the shader and
// returns 0, which is never a valid shader name.
static GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles and links one program. On failure error names the shader and the stage that failed,
// followed by the driver's log.
bool Build(Program& p, const char* vs, const char* fs, bool gles, const char* name,
           std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, shaders::WithHeader(vs, gles, false), error);
  if (!v) {
    error = std::string("shader '") + name + "' (vertex): " + error;
    return false;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, shaders::WithHeader(fs, gles, true), error);
  if (!f) {
    // The vertex stage did compile, so it must be freed before leaving.
    glDeleteShader(v);
    error = std::string("shader '") + name + "' (fragment): " + error;
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader '") + name + "' (link): " + log;
    // The failed program's name stays in p.id, so the destructor still deletes it.
    return false;
  }
  return true;
}

}  // namespace gl

// Frees the GL objects, which needs the GL context to be current. It also runs after an Init that
// stopped halfway: GL ignores the name 0 in these delete calls.
GlRenderer::Impl::~Impl() {
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
  for (Program* p : {&mesh, &shadow, &sky, &beam, &sprite, &overlay})
    if (p->id) glDeleteProgram(p->id);
  GLuint buffers[] = {instanceVbo, spriteVbo, overlayVbo};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {emptyVao, spriteVao, overlayVao};
  glDeleteVertexArrays(3, arrays);
  GLuint tex[] = {whiteTexture, resolveColor, shadowTexture};
  glDeleteTextures(3, tex);
  glDeleteRenderbuffers(1, &sceneColor);
  glDeleteRenderbuffers(1, &sceneDepth);
  GLuint fbos[] = {sceneFbo, resolveFbo, shadowFbo};
  glDeleteFramebuffers(3, fbos);
}

// Builds the programs and the resources that don't depend on the screen size; EnsureFramebuffers
// makes the rest once the size is known. On false, whatever was already made is left to the
// destructor. The GL context must be current.
bool GlRenderer::Impl::Init(std::string& error) {
  device = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " (" +
           reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")";
  if (!Build(mesh, shaders::kMeshVertex, shaders::kMeshFragment, gles, "mesh", error) ||
      !Build(shadow, shaders::kShadowVertex, shaders::kShadowFragment, gles, "shadow", error) ||
      !Build(sky, shaders::kSkyVertex, shaders::kSkyFragment, gles, "sky", error) ||
      !Build(beam, shaders::kBeamVertex, shaders::kBeamFragment, gles, "beam", error) ||
      !Build(sprite, shaders::kSpriteVertex, shaders::kSpriteFragment, gles, "sprite", error) ||
      !Build(overlay, shaders::kOverlayVertex, shaders::kOverlayFragment, gles, "overlay", error))
    return false;
  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &instanceVbo);

  glGenVertexArrays(1, &spriteVao);
  glGenBuffers(1, &spriteVbo);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  // The vertex array remembers these layouts and the buffer they read. DrawSprites can therefore
  // refill spriteVbo and bind only the vertex array, as long as the buffer keeps its name.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));

  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  const struct {
    int size;
    size_t offset;
  } attrs[] = {{2, offsetof(OverlayVertex, position)},
               {2, offsetof(OverlayVertex, uv)},
               {4, offsetof(OverlayVertex, color)},
               {2, offsetof(OverlayVertex, local)},
               {4, offsetof(OverlayVertex, params)}};
  // The index is the attribute's location, so the order of the table must match the overlay
  // shader's inputs.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(attrs[i].offset));
  }
  glBindVertexArray(0);

  // A single white pixel for draws without a picture: multiplying by it leaves a colour unchanged.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps. This texture has none and would count as
  // incomplete without a plain filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // 16 bits resolve 4 mm over the map's 240 m of depth: plenty, at half the memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Together with the compare mode below, linear filtering can blend neighbouring pass or fail
  // results, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A sample now returns the outcome of a depth comparison instead of the depth: it passes when
  // the tested depth is no greater than the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // This frame buffer has depth only. Without a colour target, drawing and reading colour must be
  // turned off, or some drivers report it as incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map frame buffer is incomplete";
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Makes the scene and resolve buffers on first use and gives them new storage when the size
// changes. The GL names stay the same, so a resize creates no new objects. With an unchanged size
// it returns at once and the contents survive.
void GlRenderer::Impl::EnsureFramebuffers(int w, int h) {
  if (w == fbWidth && h == fbHeight && sceneFbo) return;
  fbWidth = w;
  fbHeight = h;
  // The old image is gone with its storage, so ReadFrame has to refuse until a frame of the new
  // size is drawn.
  frameDrawn = false;
  if (!sceneFbo) {
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    glGenFramebuffers(1, &resolveFbo);
    glGenTextures(1, &resolveColor);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for more samples than the driver allows is a GL error. A wish for 8 where the limit is
  // 4 gives 4.
  int s = std::min(samples, static_cast<int>(maxSamples));
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  // Colour and depth need the same sample count, or the frame buffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  // glReadPixels can't read a multisampled buffer, so the finished frame is resolved into this
  // plain texture.
  glBindTexture(GL_TEXTURE_2D, resolveColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gathers the sun and the nearest point lights for one camera. The result depends on the camera's
// position, so it is worked out again for each camera.
SceneLights GlRenderer::Impl::PickLights(RenderSystem& system, const Environment& env,
                                         const Vec3& cameraPos) {
  // The sun: the first directional light, else a soft default from the upper left.
  SceneLights out;
  // Like the value taken from a real light, this points from the scene towards the sun.
  out.sunDir = glm::normalize(Vec3(-0.45f, 0.8f, -0.4f));
  out.sunColor = Vec3(1.0f, 0.95f, 0.85f);
  for (Light* l : system.Lights()) {
    if (!l->IsActiveAndEnabled()) continue;
    if (l->type == Light::Type::Directional) {
      // A light shines along its forward axis; negating it gives the direction towards the light.
      out.sunDir = -math::Normalized(l->GetTransform().Forward());
      out.sunColor = Vec3(l->color) * l->intensity;
      out.sunShadows = l->shadows;
    } else if (l->intensity > 0 && l->range > 0) {
      out.points.push_back(l);
    }
  }
  // Applied after the loop, so the tint colours the default sun as well.
  out.sunColor *= Vec3(env.sunTint);
  std::sort(out.points.begin(), out.points.end(), [&](Light* a, Light* b) {
    return glm::length(a->GetTransform().Position() - cameraPos) <
           glm::length(b->GetTransform().Position() - cameraPos);
  });
  // The list is sorted by distance, so cutting it keeps the eight nearest. Range and brightness
  // play no part: a strong light in ninth place is left out.
  if (out.points.size() > 8) out.points.resize(8);
  return out;
}

// Draws one camera's view into the scene buffer. The order matters: shadows first, since the lit
// pass samples them, then opaque surfaces, sky, contact shadows and blended things, which need the
// finished picture behind them. Each step sets the state it needs, and at the end depth writes are
// on and blending is off for whatever comes next.
void GlRenderer::Impl::RenderCamera(Engine& engine, RenderSystem& system, Camera& camera,
                                    RenderStats& stats) {
  const Environment& env = engine.GetService<RenderSettings>().environment;
  Vec3 cameraPos = camera.GetTransform().Position();
  Mat4 view = camera.ViewMatrix();
  Mat4 proj = camera.ProjectionMatrix();
  // Matrices apply from right to left: world to view first, then the projection.
  Mat4 viewProj = proj * view;

  SceneLights lights = PickLights(system, env, cameraPos);
  const Vec3& sunDir = lights.sunDir;
  const Vec3& sunColor = lights.sunColor;
  const std::vector<Light*>& points = lights.points;

  std::vector<DrawItem> opaque, transparent;
  Collect(system, camera, cameraPos, opaque, transparent);

  // At zero strength the shadow pass would change nothing, so its cost is saved.
  shadowsOn = lights.sunShadows && env.shadowStrength > 0;
  if (shadowsOn) {
    RenderShadows(system, camera, sunDir, stats);
    // The scene must be the target again, whatever the shadow pass left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  }

  Vec4 px = camera.PixelRect();
  // The screen the game sees may differ from the drawable (high-DPI): scale the rect.
  float sx = fbWidth / std::max(1.0f, static_cast<float>(engine.App().ScreenWidth()));
  float sy = fbHeight / std::max(1.0f, static_cast<float>(engine.App().ScreenHeight()));
  // A 1280 wide screen on a 2560 wide drawable gives a scale of 2, so a view starting at pixel 640
  // starts at 1280 here.
  GLint vx = static_cast<GLint>(px.x * sx), vy = static_cast<GLint>(px.y * sy);
  GLsizei vw = static_cast<GLsizei>(px.z * sx), vh = static_cast<GLsizei>(px.w * sy);
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor box. Without it, a small inset camera would
  // wipe the whole frame.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  // Clearing depth works only while depth writes are on.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
      // Colour isn't cleared, because the sky is drawn later over the pixels that stay empty.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Depth is kept too, so things drawn by an earlier camera can still hide this camera's.
    case Camera::ClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);

  // Opaque: grouped by sorting order, mesh and texture so each group is one instanced draw.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // The sorting order comes before the grouping keys, so a mesh used in two orders takes at
    // least two draws.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // Which mesh comes first is of no importance. What counts is that equal ones end up side by
    // side, because DrawBatches joins only neighbours.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.lit != b.lit) return a.lit < b.lit;
    if (a.emission != b.emission)
      return std::tie(a.emission.x, a.emission.y, a.emission.z) <
             std::tie(b.emission.x, b.emission.y, b.emission.z);
    // Near first within a batch: pixels hidden behind nearer props are never shaded.
    return a.distance < b.distance;
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // World space is left-handed (z forward) and the view mirrors it, so meshes wound
  // counter-clockwise about their outward normal show clockwise on screen.
  glFrontFace(GL_CW);
  // Opaque surfaces overwrite what is behind them, whatever their alpha.
  glDisable(GL_BLEND);

  mesh.Use();
  mesh.Set("uViewProj", viewProj);
  // Maps the light's clip space from -1..1 to the 0..1 of texture coordinates and stored depth: -1
  // becomes 0, 0 becomes 0.5 and 1 stays 1. The scale must apply before the shift, so it stands to
  // its right.
  mesh.Set("uShadowMatrix",
           glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f)) * shadowMatrix);
  mesh.Set("uCameraPos", cameraPos);
  mesh.Set("uSunDir", sunDir);
  // Colours are converted to linear before the shader adds and multiplies them, as light sums
  // correctly only there.
  mesh.Set("uSunColor", ToLinear(sunColor));
  // Intensity multiplies the linear colour, so doubling it doubles the light.
  mesh.Set("uAmbientSky", ToLinear(Vec3(env.ambientSkyColor)) * env.ambientIntensity);
  mesh.Set("uAmbientGround", ToLinear(Vec3(env.ambientGroundColor)) * env.ambientIntensity);
  // Both shadow values follow shadowsOn, so a map left from an earlier pass isn't used when this
  // camera has no shadows.
  mesh.Set("uShadowStrength", shadowsOn ? env.shadowStrength : 0.0f);
  mesh.Set("uShadows", shadowsOn ? 1 : 0);
  mesh.Set("uFogColor", ToLinear(Vec3(env.fogColor)));
  mesh.Set("uFogRange", env.fog ? Vec2(env.fogStartDistance, env.fogEndDistance) : Vec2(0));
  // Samplers take texture unit numbers, not texture names: 0 for the surface picture, 1 for the
  // shadow map, as bound below.
  mesh.Set("uTexture", 0);
  mesh.Set("uShadowMap", 1);
  mesh.Set("uPointCount", static_cast<int>(points.size()));
  // Array uniforms are set element by element under names such as "uPointPos[2]". The light's
  // range travels in the fourth component of its position.
  for (size_t i = 0; i < points.size(); ++i) {
    std::string idx = "[" + std::to_string(i) + "]";
    Light* l = points[i];
    mesh.Set(("uPointPos" + idx).c_str(), Vec4(l->GetTransform().Position(), l->range));
    mesh.Set(("uPointColor" + idx).c_str(), Vec4(ToLinear(Vec3(l->color)) * l->intensity, 1));
  }
  // The shadow map stays on unit 1 for all batches. Unit 0 is made active again so later texture
  // binds don't replace it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  DrawBatches(opaque, mesh, false, stats);

  // Sky behind everything drawn so far, only where nothing is.
  if (camera.clearFlags == Camera::ClearFlags::Skybox)
    DrawSky(view, proj, env, lights.sunDir, lights.sunColor, stats);

  // Drawn after the sky, so the patches darken a finished background, and before see-through
  // surfaces, which then blend over them.
  DrawContactShadows(system, viewProj, cameraPos, env, stats);

  // See-through surfaces, far to near.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     // Sorting order and render queue override distance; within them the farthest
                     // comes first, as alpha blending needs. Mesh and texture are no keys here, so
                     // fewer items merge, but the blend order holds.
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                     if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
                     return a.distance > b.distance;
                   });
  // Set again in full, because DrawContactShadows returns without touching blending when it has no
  // patch to draw.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so walls hide glass, but glass writes none and can't hide what is
  // blended after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  // The sky and patches use other programs. The uniforms set above belong to the mesh program and
  // are still in place.
  mesh.Use();
  DrawBatches(transparent, mesh, false, stats);

  // Beams, particles and texts rely on the blending and depth mask set above.
  DrawBeams(system, viewProj, cameraPos, stats);
  DrawParticles(system, camera, stats);
  DrawTexts(engine, system, viewProj, stats);
  // The next depth clear would do nothing with depth writes off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Returns null and fills error when set-up fails; the half-built renderer is then freed on return.
// The GL context must already be current.
std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles, int samples, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->impl_ = std::make_unique<Impl>();
  r->impl_->gles = gles;
  r->impl_->samples = samples;
  if (!r->impl_->Init(error)) return nullptr;
  return r;
}

// Defined here because deleting impl_ needs the full definition of Impl.
GlRenderer::~GlRenderer() = default;

// Draws a whole frame: clears the scene buffer, draws each active camera in the order the system
// gives, puts the 2D layer on top, then resolves the result and copies it to the window. The stats
// cover this frame alone.
void GlRenderer::Render(Engine& engine, RenderSystem& system, int width, int height,
                        RenderStats& stats) {
  stats = {};
  // A window without area, for example a minimised one, can't have buffers. The stats are already
  // zeroed and the last frame stays readable.
  if (width <= 0 || height <= 0) return;
  Impl& d = *impl_;
  d.EnsureFramebuffers(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  const Environment& env = engine.GetService<RenderSettings>().environment;
  // This colour remains wherever no camera's view covers the screen.
  glClearColor(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* camera : system.ActiveCameras()) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
    d.RenderCamera(engine, system, *camera, stats);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
  // The 2D service is optional; without it the frame has just the cameras' pictures.
  if (Draw2D* overlay = engine.FindService<Draw2D>())
    d.DrawOverlay(overlay->Items(), width, height, stats);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
  // The first copy averages the samples into one pixel each. Resolving requires source and target
  // of equal size, so no scaling can happen here.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The window gets its picture from the resolved image, which stays behind for ReadFrame.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  d.frameDrawn = true;
  d.CollectGarbage();
}

// Copies the last drawn frame into a picture. Returns false and leaves the picture alone when no
// frame has been drawn since the buffers were made or resized. The read makes the CPU wait for the
// GPU.
bool GlRenderer::ReadFrame(Picture& out) {
  Impl& d = *impl_;
  if (!d.frameDrawn) return false;
  // The cast comes first so the product is computed as size_t and can't overflow an int.
  std::vector<uint8_t> rows(static_cast<size_t>(d.fbWidth) * d.fbHeight * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
  // Rows are packed without padding, which the stride below relies on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, d.fbWidth, d.fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.width = d.fbWidth;
  out.height = d.fbHeight;
  out.rgba.resize(rows.size());
  // Bytes per row. In a frame 720 high, GL's row 0 becomes the picture's row 719.
  size_t stride = static_cast<size_t>(d.fbWidth) * 4;
  // GL rows start at the bottom; pictures start at the top. The frame is opaque.
  for (int y = 0; y < d.fbHeight; ++y)
    std::memcpy(&out.rgba[(d.fbHeight - 1 - y) * stride], &rows[y * stride], stride);
  // Every fourth byte is alpha. Surfaces drawn without blending store their own alpha in the
  // frame, which must not make the picture see-through.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  // A picture that is read into again keeps its id and only its version rises, so the same picture
  // with new pixels can be told from a new one.
  if (out.id == 0) out.id = Picture::NextId();
  ++out.version;
  return true;
}

std::string GlRenderer::DeviceName() const {
  return impl_->device;
}

}  // namespace pt
