#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/image/FontAtlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextMesh.h"

namespace pt {

namespace {

constexpr int kShadowSize = 2048;
constexpr float kShadowHalfExtent = 38;

Vec3 ToLinear(const Vec3& c) {
  return glm::pow(glm::max(c, Vec3(0)), Vec3(2.2f));
}

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
  void Use() const { glUseProgram(id); }
  void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
  void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
  void Set(const char* n, const Vec2& v) { glUniform2fv(Loc(n), 1, glm::value_ptr(v)); }
  void Set(const char* n, const Vec3& v) { glUniform3fv(Loc(n), 1, glm::value_ptr(v)); }
  void Set(const char* n, const Vec4& v) { glUniform4fv(Loc(n), 1, glm::value_ptr(v)); }
  void Set(const char* n, const Mat4& m) {
    glUniformMatrix4fv(Loc(n), 1, GL_FALSE, glm::value_ptr(m));
  }
};

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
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

bool Build(Program& p, const char* vs, const char* fs, bool gles, const char* name,
           std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, shaders::WithHeader(vs, gles, false), error);
  if (!v) {
    error = std::string("shader '") + name + "' (vertex): " + error;
    return false;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, shaders::WithHeader(fs, gles, true), error);
  if (!f) {
    glDeleteShader(v);
    error = std::string("shader '") + name + "' (fragment): " + error;
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader '") + name + "' (link): " + log;
    return false;
  }
  return true;
}

struct GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

struct GpuTexture {
  std::weak_ptr<const Picture> source;
  GLuint id = 0;
  uint64_t version = 0;
  bool repeat = true, smooth = true;
};

// Per-instance data of a batched mesh draw.
struct Instance {
  Mat4 model;
  Vec4 color;
  Vec4 uvST;
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

struct DrawItem {
  const Mesh* mesh;
  MeshRef meshRef;
  const Texture* texture;
  bool lit;
  bool transparent;
  bool castShadows;
  int sortingOrder;
  int renderQueue;
  float distance;
  Vec3 emission;
  Instance instance;
};

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct OverlayVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
  Vec2 local;
  Vec4 params;
};

}  // namespace

struct GlRenderer::Impl {
  bool gles = false;
  int samples = 0;
  std::string device;
  Program mesh, shadow, sky, beam, sprite, overlay;
  GLuint emptyVao = 0;
  GLuint instanceVbo = 0;
  size_t instanceCapacity = 0;
  GLuint spriteVao = 0, spriteVbo = 0;
  GLuint overlayVao = 0, overlayVbo = 0;
  GLuint whiteTexture = 0;
  // Frame buffers: multisampled scene, single-sampled resolve (read back for screenshots).
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0;
  int fbWidth = 0, fbHeight = 0;
  bool frameDrawn = false;
  GLuint shadowFbo = 0, shadowTexture = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::unordered_map<uint64_t, MeshRef> beamMeshes;
  int frameCounter = 0;

  ~Impl();
  bool Init(std::string& error);
  void EnsureFramebuffers(int w, int h);
  GpuMesh& MeshFor(const MeshRef& m);
  GpuMesh& MeshFor(const Mesh& m);
  GLuint TextureFor(const PictureRef& picture, bool repeat, bool smooth);
  GLuint TextureFor(const Texture* t) {
    return t && t->picture ? TextureFor(t->picture, t->repeat, t->smooth) : whiteTexture;
  }
  void UploadInstances(const std::vector<Instance>& data);
  void BindInstances(size_t firstInstance);
  void Collect(RenderSystem& system, Camera& camera, const Vec3& cameraPos,
               std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent);
  void CollectCasters(RenderSystem& system, Camera& camera, const Frustum& shadowFrustum,
                      std::vector<DrawItem>& casters);
  std::vector<Renderer*> found;  // scratch for grid queries
  void DrawBatches(std::vector<DrawItem>& items, Program& program, bool shadowPass,
                   RenderStats& stats);
  void RenderCamera(Engine& engine, RenderSystem& system, Camera& camera, RenderStats& stats);
  void RenderShadows(std::vector<DrawItem>& casters, RenderStats& stats);
  void DrawParticles(RenderSystem& system, Camera& camera, RenderStats& stats);
  void DrawContactShadows(RenderSystem& system, const Mat4& viewProj, const Vec3& cameraPos,
                          const Environment& env, RenderStats& stats);
  void DrawTexts(Engine& engine, RenderSystem& system, const Mat4& viewProj, RenderStats& stats);
  // Camera-facing particles (mode 0), text glyphs from `texture` (mode 1) or contact shadows
  // (mode 2), in one draw.
  void DrawSprites(const std::vector<SpriteVertex>& verts, const Mat4& viewProj, int mode,
                   GLuint texture, RenderStats& stats);
  void DrawBeams(RenderSystem& system, const Mat4& viewProj, const Vec3& cameraPos,
                 RenderStats& stats);
  void DrawOverlay(const std::vector<Draw2DItem>& items, int w, int h, RenderStats& stats);
  void CollectGarbage();

  Mat4 shadowMatrix{1};
  bool shadowsOn = false;
};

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
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(attrs[i].offset));
  }
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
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

void GlRenderer::Impl::EnsureFramebuffers(int w, int h) {
  if (w == fbWidth && h == fbHeight && sceneFbo) return;
  fbWidth = w;
  fbHeight = h;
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
  int s = std::min(samples, static_cast<int>(maxSamples));
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  glBindTexture(GL_TEXTURE_2D, resolveColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GpuMesh& GlRenderer::Impl::MeshFor(const Mesh& m) {
  auto it = meshes.find(m.id);
  if (it != meshes.end()) return it->second;
  GpuMesh g;
  std::vector<float> data;
  data.reserve(m.vertices.size() * 8);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2(0);
    data.insert(data.end(),
                {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)), m.triangles.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 3; a <= 8; ++a) glVertexAttribDivisor(a, 1);
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.triangles.size());
  return meshes.emplace(m.id, g).first->second;
}

GpuMesh& GlRenderer::Impl::MeshFor(const MeshRef& m) {
  GpuMesh& g = MeshFor(*m);
  if (g.source.expired()) g.source = m;
  return g;
}

GLuint GlRenderer::Impl::TextureFor(const PictureRef& picture, bool repeat, bool smooth) {
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() < static_cast<size_t>(picture->width) * picture->height * 4)
    return whiteTexture;
  uint64_t key = picture->id ? picture->id : reinterpret_cast<uintptr_t>(picture.get());
  GpuTexture& t = textures[key];
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  if (t.source.lock() != picture || t.version != picture->version || t.version == 0) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    t.source = picture;
    t.version = picture->version ? picture->version : 1;
    t.repeat = !repeat;  // force the parameters below
  }
  if (t.repeat != repeat || t.smooth != smooth) {
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    t.repeat = repeat;
    t.smooth = smooth;
  }
  return t.id;
}

void GlRenderer::Impl::UploadInstances(const std::vector<Instance>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  size_t bytes = data.size() * sizeof(Instance);
  if (bytes > instanceCapacity) {
    instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

void GlRenderer::Impl::BindInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  size_t base = firstInstance * sizeof(Instance);
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + i * sizeof(Vec4)));
  }
}

namespace {

// The draw of one live mesh renderer, or false when it draws nothing.
bool MakeItem(Renderer& r, const Vec3& cameraPos, DrawItem& item) {
  auto* mr = dynamic_cast<MeshRenderer*>(&r);
  if (!mr || !mr->mesh || mr->mesh->triangles.empty()) return false;
  const Material* m = r.GetSharedMaterial().get();
  static const Material kDefault;
  if (!m) m = &kDefault;
  item.mesh = mr->mesh.get();
  item.meshRef = mr->mesh;
  item.texture = m->mainTexture.get();
  item.lit = m->lit;
  item.transparent = m->transparent;
  item.castShadows = r.castShadows && !m->transparent;
  item.sortingOrder = r.sortingOrder;
  item.renderQueue = m->renderQueue;
  item.emission = m->emission;
  item.instance.model = r.GetTransform().LocalToWorldMatrix();
  item.instance.color = m->color;
  item.instance.uvST = Vec4(m->mainTextureScale, m->mainTextureOffset);
  item.distance = glm::length(mr->WorldBounds().Center() - cameraPos);
  return true;
}

}  // namespace

void GlRenderer::Impl::Collect(RenderSystem& system, Camera& camera, const Vec3& cameraPos,
                               std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
  found.clear();
  system.RenderersIn(camera.ViewFrustum(), static_cast<uint32_t>(camera.cullingMask), found);
  for (Renderer* r : found) {
    DrawItem item;
    if (MakeItem(*r, cameraPos, item)) (item.transparent ? transparent : opaque).push_back(item);
  }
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

void GlRenderer::Impl::DrawBatches(std::vector<DrawItem>& items, Program& program, bool shadowPass,
                                   RenderStats& stats) {
  if (items.empty()) return;
  std::vector<Instance> data;
  data.reserve(items.size());
  for (const DrawItem& i : items) data.push_back(i.instance);
  UploadInstances(data);
  size_t start = 0;
  while (start < items.size()) {
    const DrawItem& first = items[start];
    size_t end = start + 1;
    while (end < items.size() && items[end].mesh == first.mesh &&
           (shadowPass || (items[end].texture == first.texture && items[end].lit == first.lit &&
                           items[end].emission == first.emission)))
      ++end;
    GpuMesh& g = MeshFor(first.meshRef);
    glBindVertexArray(g.vao);
    BindInstances(start);
    if (!shadowPass) {
      program.Set("uLit", first.lit ? 1 : 0);
      program.Set("uEmission", first.emission);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(first.texture));
    }
    auto count = static_cast<GLsizei>(end - start);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, count);
    stats.drawCalls++;
    stats.instances += count;
    stats.triangles += g.count / 3 * count;
    start = end;
  }
  glBindVertexArray(0);
}

void GlRenderer::Impl::RenderShadows(std::vector<DrawItem>& casters, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, kShadowSize, kShadowSize);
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

void GlRenderer::Impl::RenderCamera(Engine& engine, RenderSystem& system, Camera& camera,
                                    RenderStats& stats) {
  const Environment& env = engine.GetService<RenderSettings>().environment;
  Vec3 cameraPos = camera.GetTransform().Position();
  Mat4 view = camera.ViewMatrix();
  Mat4 proj = camera.ProjectionMatrix();
  Mat4 viewProj = proj * view;

  // The sun: the first directional light, else a soft default from the upper left.
  Vec3 sunDir = glm::normalize(Vec3(-0.45f, 0.8f, -0.4f));
  Vec3 sunColor(1.0f, 0.95f, 0.85f);
  bool sunShadows = true;
  std::vector<Light*> points;
  for (Light* l : system.Lights()) {
    if (!l->IsActiveAndEnabled()) continue;
    if (l->type == Light::Type::Directional) {
      sunDir = -math::Normalized(l->GetTransform().Forward());
      sunColor = Vec3(l->color) * l->intensity;
      sunShadows = l->shadows;
    } else if (l->intensity > 0 && l->range > 0) {
      points.push_back(l);
    }
  }
  sunColor *= Vec3(env.sunTint);
  std::sort(points.begin(), points.end(), [&](Light* a, Light* b) {
    return glm::length(a->GetTransform().Position() - cameraPos) <
           glm::length(b->GetTransform().Position() - cameraPos);
  });
  if (points.size() > 8) points.resize(8);

  std::vector<DrawItem> opaque, transparent;
  Collect(system, camera, cameraPos, opaque, transparent);

  // Shadow map around what the camera looks at, snapped to whole texels so edges stay still.
  shadowsOn = sunShadows && env.shadowStrength > 0;
  if (shadowsOn) {
    Vec3 focus = cameraPos + camera.GetTransform().Forward() * (kShadowHalfExtent * 0.7f);
    Mat4 lightView =
        glm::lookAt(Vec3(0), -sunDir, std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    Vec3 f = Vec3(lightView * Vec4(focus, 1));
    float texel = 2 * kShadowHalfExtent / kShadowSize;
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    Mat4 lightProj =
        glm::ortho(f.x - kShadowHalfExtent, f.x + kShadowHalfExtent, f.y - kShadowHalfExtent,
                   f.y + kShadowHalfExtent, -f.z - 120, -f.z + 120);
    shadowMatrix = lightProj * lightView;
    std::vector<DrawItem> casters;
    CollectCasters(system, camera, Frustum::FromMatrix(shadowMatrix), casters);
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    RenderShadows(casters, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  }

  Vec4 px = camera.PixelRect();
  // The screen the game sees may differ from the drawable (high-DPI): scale the rect.
  float sx = fbWidth / std::max(1.0f, static_cast<float>(engine.App().ScreenWidth()));
  float sy = fbHeight / std::max(1.0f, static_cast<float>(engine.App().ScreenHeight()));
  GLint vx = static_cast<GLint>(px.x * sx), vy = static_cast<GLint>(px.y * sy);
  GLsizei vw = static_cast<GLsizei>(px.z * sx), vh = static_cast<GLsizei>(px.w * sy);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);

  // Opaque: grouped by sorting order, mesh and texture so each group is one instanced draw.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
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
  glDisable(GL_BLEND);

  mesh.Use();
  mesh.Set("uViewProj", viewProj);
  mesh.Set("uShadowMatrix",
           glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f)) * shadowMatrix);
  mesh.Set("uCameraPos", cameraPos);
  mesh.Set("uSunDir", sunDir);
  mesh.Set("uSunColor", ToLinear(sunColor));
  mesh.Set("uAmbientSky", ToLinear(Vec3(env.ambientSkyColor)) * env.ambientIntensity);
  mesh.Set("uAmbientGround", ToLinear(Vec3(env.ambientGroundColor)) * env.ambientIntensity);
  mesh.Set("uShadowStrength", shadowsOn ? env.shadowStrength : 0.0f);
  mesh.Set("uShadows", shadowsOn ? 1 : 0);
  mesh.Set("uFogColor", ToLinear(Vec3(env.fogColor)));
  mesh.Set("uFogRange", env.fog ? Vec2(env.fogStartDistance, env.fogEndDistance) : Vec2(0));
  mesh.Set("uTexture", 0);
  mesh.Set("uShadowMap", 1);
  mesh.Set("uPointCount", static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    std::string idx = "[" + std::to_string(i) + "]";
    Light* l = points[i];
    mesh.Set(("uPointPos" + idx).c_str(), Vec4(l->GetTransform().Position(), l->range));
    mesh.Set(("uPointColor" + idx).c_str(), Vec4(ToLinear(Vec3(l->color)) * l->intensity, 1));
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  DrawBatches(opaque, mesh, false, stats);

  // Sky behind everything drawn so far, only where nothing is.
  if (camera.clearFlags == Camera::ClearFlags::Skybox) {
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

  DrawContactShadows(system, viewProj, cameraPos, env, stats);

  // See-through surfaces, far to near.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                     if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
                     return a.distance > b.distance;
                   });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  mesh.Use();
  DrawBatches(transparent, mesh, false, stats);

  DrawBeams(system, viewProj, cameraPos, stats);
  DrawParticles(system, camera, stats);
  DrawTexts(engine, system, viewProj, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::DrawBeams(RenderSystem& system, const Mat4& viewProj, const Vec3& cameraPos,
                                 RenderStats& stats) {
  std::vector<LightBeam*> beams;
  for (LightBeam* b : system.Beams())
    if (b->IsActiveAndEnabled() && b->length > 0) beams.push_back(b);
  if (beams.empty()) return;
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_CULL_FACE);
  beam.Use();
  beam.Set("uViewProj", viewProj);
  beam.Set("uCameraPos", cameraPos);
  for (LightBeam* b : beams) {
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
      for (int s = 0; s <= segments; ++s) {
        float a = 6.2831853f * s / segments;
        Vec3 d(std::sin(a), 0, std::cos(a));
        m->vertices.push_back(d * b->topRadius);
        m->vertices.push_back(d * bottom + Vec3(0, -b->length, 0));
        Vec3 n = glm::normalize(Vec3(d.x, (bottom - b->topRadius) / b->length, d.z));
        m->normals.push_back(n);
        m->normals.push_back(n);
        m->uv.push_back(Vec2(float(s) / segments, 0));
        m->uv.push_back(Vec2(float(s) / segments, 1));
      }
      for (uint32_t s = 0; s < segments; ++s) {
        uint32_t i = s * 2;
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
    for (GLuint a = 3; a <= 8; ++a) glDisableVertexAttribArray(a);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    stats.drawCalls++;
  }
  glBindVertexArray(0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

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
    if (env.fog && env.fogEndDistance > env.fogStartDistance)
      p.alpha *= 1.0f - glm::clamp((distance - env.fogStartDistance) /
                                       (env.fogEndDistance - env.fogStartDistance),
                                   0.0f, 1.0f);
    // A square on the ground's plane, lifted a little so it also covers decoration drawn just
    // above the ground's collider (paths, paving) and never fights the ground's depth.
    Vec3 n = p.normal;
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
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  DrawSprites(verts, viewProj, 2, whiteTexture, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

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
    Vec3 r = right * (s.s * 0.5f), u = up * (s.s * 0.5f);
    SpriteVertex a{s.p - r - u, {0, 0}, s.c}, b{s.p + r - u, {1, 0}, s.c},
        c{s.p + r + u, {1, 1}, s.c}, d{s.p - r + u, {0, 1}, s.c};
    verts.insert(verts.end(), {a, b, c, a, c, d});
  }
  DrawSprites(verts, camera.ViewProjection(), 0, whiteTexture, stats);
  stats.particles += static_cast<int>(all.size());
}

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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)),
               verts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  glBindVertexArray(0);
  stats.drawCalls++;
  glEnable(GL_CULL_FACE);
}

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
    float scale = t->LineHeight() / std::max(1.0f, font->LineHeight());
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
    auto sameState = [&](const Draw2DItem& i) {
      const Picture* p = i.kind == Draw2DItem::Kind::Picture ? i.picture.get() : nullptr;
      if (p && pic && p != pic) return false;
      if (p && !pic) return false;
      if (i.clipped != first.clipped) return false;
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
      if (i.kind == Draw2DItem::Kind::Picture && !i.picture) {
        ++end;
        continue;
      }
      float mode = isPicture ? (i.alphaOnly ? 2.0f : 1.0f) : 0.0f;
      Vec4 params(i.box.w * 0.5f, i.box.h * 0.5f, i.radius, mode);
      float x0 = i.box.x, y0 = i.box.y, x1 = i.box.x + i.box.w, y1 = i.box.y + i.box.h;
      Vec2 half(i.box.w * 0.5f, i.box.h * 0.5f);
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
    if (!verts.empty()) {
      if (first.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(first.clip.x)),
                  static_cast<GLint>(std::floor(first.clip.y)),
                  static_cast<GLsizei>(std::ceil(std::max(0.0f, first.clip.w))),
                  static_cast<GLsizei>(std::ceil(std::max(0.0f, first.clip.h))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glActiveTexture(GL_TEXTURE0);
      PictureRef ref;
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
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::CollectGarbage() {
  // Now and then, free GPU copies of meshes and pictures nobody holds any more.
  if (++frameCounter % 120 != 0) return;
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.source.expired() && it->first > 7 + 64) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles, int samples, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->impl_ = std::make_unique<Impl>();
  r->impl_->gles = gles;
  r->impl_->samples = samples;
  if (!r->impl_->Init(error)) return nullptr;
  return r;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(Engine& engine, RenderSystem& system, int width, int height,
                        RenderStats& stats) {
  stats = {};
  if (width <= 0 || height <= 0) return;
  Impl& d = *impl_;
  d.EnsureFramebuffers(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  const Environment& env = engine.GetService<RenderSettings>().environment;
  glClearColor(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* camera : system.ActiveCameras()) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
    d.RenderCamera(engine, system, *camera, stats);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
  if (Draw2D* overlay = engine.FindService<Draw2D>())
    d.DrawOverlay(overlay->Items(), width, height, stats);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  d.frameDrawn = true;
  d.CollectGarbage();
}

bool GlRenderer::ReadFrame(Picture& out) {
  Impl& d = *impl_;
  if (!d.frameDrawn) return false;
  std::vector<uint8_t> rows(static_cast<size_t>(d.fbWidth) * d.fbHeight * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, d.fbWidth, d.fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.width = d.fbWidth;
  out.height = d.fbHeight;
  out.rgba.resize(rows.size());
  size_t stride = static_cast<size_t>(d.fbWidth) * 4;
  // GL rows start at the bottom; pictures start at the top. The frame is opaque.
  for (int y = 0; y < d.fbHeight; ++y)
    std::memcpy(&out.rgba[(d.fbHeight - 1 - y) * stride], &rows[y * stride], stride);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  if (out.id == 0) out.id = Picture::NextId();
  ++out.version;
  return true;
}

std::string GlRenderer::DeviceName() const {
  return impl_->device;
}

}  // namespace pt
