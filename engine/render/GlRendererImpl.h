#pragma once
// What the GL renderer's parts share: GPU resources, per-draw records and the renderer's state.
// Private to engine/render (GlRenderer*.cpp, GlBatches.cpp, GlShadows.cpp, GlSky.cpp,
// GlEffects.cpp, GlOverlay.cpp, GlResources.cpp).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Math.h"
#include "engine/image/Picture.h"
#include "engine/render/Bounds3.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"

namespace pt {

class Camera;
class Light;
class Renderer;
struct Draw2DItem;
struct Environment;

namespace gl {

inline Vec3 ToLinear(const Vec3& c) {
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

// Compiles and links a program from the shared sources (GLSL 3.30 or GLSL ES 3.00).
bool Build(Program& p, const char* vs, const char* fs, bool gles, const char* name,
           std::string& error);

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

// The draw of one live mesh renderer, or false when it draws nothing.
bool MakeItem(Renderer& r, const Vec3& cameraPos, DrawItem& item);

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

// The sun and the point lights nearest the camera.
struct SceneLights {
  Vec3 sunDir;
  Vec3 sunColor;
  bool sunShadows = true;
  std::vector<Light*> points;
};

struct OverlayVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
  Vec2 local;
  Vec4 params;
};

}  // namespace gl

using namespace gl;  // inside pt: the renderer's parts name these directly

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
  // The sun's shadow map for this camera (sets shadowMatrix).
  void RenderShadows(RenderSystem& system, Camera& camera, const Vec3& sunDir, RenderStats& stats);
  void DrawSky(const Mat4& view, const Mat4& proj, const Environment& env, const Vec3& sunDir,
               const Vec3& sunColor, RenderStats& stats);
  SceneLights PickLights(RenderSystem& system, const Environment& env, const Vec3& cameraPos);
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

}  // namespace pt
