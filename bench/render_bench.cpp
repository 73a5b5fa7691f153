// Rendering: a town-like scene of 2,000 primitives with 20 materials at 1280x720, drawn by the
// engine's renderer (Render_Engine) against the same work drawn by a minimal GL loop
// (Render_RawGL): the same shaders, sun, shadow volume and lighting, the engine's culling done
// once up front (the props in view and the casters in the sun's shadow volume) into static
// instance buffers, and no per-frame work on the CPU. Both draw the sun's shadow map, the lit and
// fogged scene into a 4x multisampled buffer, the sky, and resolve to the window, and wait for
// the GPU every frame; their counters count the same draws and triangles over both passes.
// They need a GL context (SDL's offscreen driver works without a display) and are skipped
// without one.
//
// Renderer visibility: the engine's per-frame pass (the renderer grid culled against every
// camera, hook bookkeeping) against a plain loop testing every box against the same planes.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowMap.h"

namespace {

// The visibility pair times culling alone over BuildTown's scene, with no window. The drawing pair
// opens a real one through OpenEngine and shares AddCameraAndSun and BuildDrawnTown, so both sides
// see the same camera, sun and props. Render_Engine then steps whole engine frames, while
// Render_RawGL copies the scene out with TownProps, lets RawGl::Build cull and upload it once, and
// repeats only RawGl::Draw. RawGl has to be used in the order Build, Draw, Release, all while the
// engine that owns the GL context is alive.
constexpr int kRenderers = 2000;
constexpr int kMaterials = 20;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSamples = 4;

pt::EngineConfig Config() {
  pt::EngineConfig c;
  c.headless = true;
  c.screenWidth = kWidth;
  c.screenHeight = kHeight;
  return c;
}

// A town-like spread: a 240 m square of props, the camera in the middle looking along +z.
void BuildTown(pt::Engine& engine) {
  auto* cam = engine.CreateObject("Camera")->AddComponent<pt::Camera>();
  // The deepest prop centre lies at z = 119, so the far plane rejects none of them; the other
  // planes do the culling.
  cam->farClipPlane = 200;
  for (int i = 0; i < kRenderers; ++i) {
    pt::GameObject* o = engine.CreateObject("Prop");
    // Both factors share no divisor with 240, so the positions repeat after 240 props: i = 1 lands
    // at (-83, -29), and i = 0 and i = 240 both at (-120, -120). The 2,000 props thus stand up to
    // nine deep on 240 spots.
    float x = static_cast<float>((i * 37) % 240) - 120,
          z = static_cast<float>((i * 91) % 240) - 120;
    o->GetTransform().SetPosition(pt::Vec3(x, 0.5f, z));
    o->AddComponent<pt::MeshRenderer>();
  }
}

void Render_Visibility(benchmark::State& state) {
  pt::Engine engine(Config());
  BuildTown(engine);
  auto& system = engine.GetService<pt::RenderSystem>();
  for (auto _ : state) {
    system.UpdateVisibility();
    // Makes the compiler treat the results in memory as read, so the pass cannot be optimised
    // away.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(Render_Visibility);

void Render_VisibilityPlainLoop(benchmark::State& state) {
  pt::Engine engine(Config());
  BuildTown(engine);
  auto& system = engine.GetService<pt::RenderSystem>();
  pt::Camera* cam = system.ActiveCameras().front();
  std::vector<pt::Bounds3> boxes;
  // The boxes are gathered once because nothing moves, so the loop pays only for the plane tests.
  for (pt::Renderer* r : system.Renderers()) boxes.push_back(r->WorldBounds());
  // A char per box gives plain byte writes; a vector of bool would add bit packing to the timing.
  std::vector<char> visible(boxes.size());
  for (auto _ : state) {
    // The frustum is rebuilt on each iteration, so its cost is part of the timed work even though
    // the camera stands still.
    pt::Frustum f = cam->ViewFrustum();
    for (size_t i = 0; i < boxes.size(); ++i) visible[i] = f.Intersects(boxes[i]);
    benchmark::DoNotOptimize(visible.data());
  }
  state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(Render_VisibilityPlainLoop);

// --- Drawing -----------------------------------------------------------------------------------

const pt::PrimitiveType kKinds[] = {pt::PrimitiveType::Box, pt::PrimitiveType::Sphere,
                                    pt::PrimitiveType::Cylinder, pt::PrimitiveType::Cone,
                                    pt::PrimitiveType::Capsule};

// What the plain loop needs of one prop, copied out of the engine: the world matrix, the
// material's colour and the kind that picks its batch.
struct Prop {
  pt::PrimitiveType kind;
  pt::Mat4 model;
  pt::Vec4 color;
};

pt::Vec4 MaterialColor(int m) {
  static const uint32_t palette[kMaterials] = {0x7BC35B, 0xE8D9A8, 0x6B6F78, 0xF4F1E8, 0x4FA9D9,
                                               0xD9534F, 0xF0A24B, 0x5B8DD9, 0xF6EBD9, 0xE7C9A0,
                                               0xA8734A, 0x4E9F4A, 0x8CCB5E, 0xFFF8EC, 0x3A3F58,
                                               0xFF8A3D, 0xFFC93C, 0xE0A552, 0xB97A3A, 0x9FD3EE};
  uint32_t c = palette[m % kMaterials];
  // Unpacks 0xRRGGBB into floats from 0 to 1 with full alpha: 0x7BC35B gives 123, 195 and 91, or
  // about 0.48, 0.76 and 0.36.
  return pt::Vec4(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1);
}

// Props in rows on a 100 m by 100 m square in front of the camera, nearly all in view, built
// as the engine's objects; the plain loop reads the very same matrices and colours back.
void BuildDrawnTown(pt::Engine& engine) {
  std::vector<pt::MaterialRef> materials;
  for (int m = 0; m < kMaterials; ++m) {
    materials.push_back(std::make_shared<pt::Material>());
    materials.back()->color = MaterialColor(m);
  }
  for (int i = 0; i < kRenderers; ++i) {
    // 50 columns and 40 rows: i = 1234 is column 34, row 24, which puts it at x = 18, z = 60.
    int col = i % 50, row = i / 50;
    pt::GameObject* o = engine.CreateObject("Prop");
    o->GetTransform().SetPosition(
        pt::Vec3(static_cast<float>(col) * 2.0f - 50.0f, 0.6f, static_cast<float>(row) * 2.5f));
    o->GetTransform().SetEulerAngles(pt::Vec3(0, static_cast<float>(i * 40 % 360), 0));
    // Scale and primitive both follow i % 5, so each kind has one size: boxes 0.6, capsules 1.0.
    o->GetTransform().SetLocalScale(pt::Vec3(0.6f + 0.1f * static_cast<float>(i % 5)));
    auto* r = o->AddComponent<pt::MeshRenderer>();
    r->SetPrimitive(kKinds[i % 5]);
    // 7 and 20 share no divisor, so each material serves exactly 100 props. As i % 20 also fixes i
    // % 5, a material goes with a single kind: spheres (i = 1, 6, 11, 16) get materials 7, 2, 17
    // and 12. The scene therefore has 20 pairs of mesh and material, not 100; changing either
    // formula changes how well it can be batched.
    r->SetSharedMaterial(materials[static_cast<size_t>((i * 7) % kMaterials)]);
  }
}

std::vector<Prop> TownProps(pt::Engine& engine) {
  std::vector<Prop> props;
  for (pt::Renderer* r : engine.GetService<pt::RenderSystem>().Renderers()) {
    // Gives null for a renderer that is not a MeshRenderer, and such a renderer is left out.
    auto* mr = dynamic_cast<pt::MeshRenderer*>(r);
    // The kind is not stored on the renderer, so it is found by comparing its mesh with each
    // shared primitive mesh. This needs Mesh::Primitive to return the same mesh for a kind every
    // time.
    for (pt::PrimitiveType kind : kKinds)
      if (mr && mr->mesh == pt::Mesh::Primitive(kind))
        props.push_back(
            {kind, r->GetTransform().LocalToWorldMatrix(), r->GetSharedMaterial()->color});
  }
  return props;
}

// Position and angles are shared because RawGl::Draw gets the position as a separate argument,
// which has to agree with the view matrix taken from the camera.
pt::Vec3 kCameraPosition(0, 22, -30);
pt::Vec3 kCameraEuler(28, 0, 0);

bool UseOffscreenIfNoDisplay() {
  // Must run before SDL starts its video driver. The last argument of setenv, 0, keeps a driver
  // already chosen in the environment, and a display variable that is set but empty still counts
  // as a display.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}

// An engine with an open window; null (and the benchmark skipped) without a GL context.
std::unique_ptr<pt::Engine> OpenEngine(benchmark::State& state) {
  UseOffscreenIfNoDisplay();
  auto engine = std::make_unique<pt::Engine>(Config());
  pt::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  // With vsync on, frame times would be rounded up to the display's refresh and hide the drawing
  // cost.
  options.vsync = false;
  options.msaa = kSamples;
  std::string error;
  if (!engine->GetService<pt::RenderSystem>().OpenWindow(options, error)) {
    state.SkipWithError(("no GL context: " + error).c_str());
    // The benchmark is already marked as skipped, so a caller that gets null has to return without
    // entering its timing loop.
    return nullptr;
  }
  engine->GetService<pt::RenderSystem>().SetAutoPresent(false);
  return engine;
}

// The camera and the sun both sides draw with.
pt::Camera* AddCameraAndSun(pt::Engine& engine, pt::Light*& sun) {
  pt::GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition(kCameraPosition);
  cam->GetTransform().SetEulerAngles(kCameraEuler);
  auto* camera = cam->AddComponent<pt::Camera>();
  camera->farClipPlane = 300;
  pt::GameObject* light = engine.CreateObject("Sun");
  light->GetTransform().SetEulerAngles(pt::Vec3(50, 35, 0));
  // The engine owns the light; the pointer handed back is good only while the engine lives.
  sun = light->AddComponent<pt::Light>();
  sun->type = pt::Light::Type::Directional;
  return camera;
}

void Render_Engine(benchmark::State& state) {
  auto engine = OpenEngine(state);
  if (!engine) return;
  pt::Light* sun = nullptr;
  AddCameraAndSun(*engine, sun);
  BuildDrawnTown(*engine);
  auto& render = engine->GetService<pt::RenderSystem>();
  engine->Frame();  // uploads meshes, builds batches once
  for (auto _ : state) {
    engine->Frame();
    // GL calls only queue work. Waiting here puts the GPU's time inside the iteration instead of
    // measuring how fast commands are issued.
    glFinish();
  }
  // A rate counter is divided by the elapsed time, which UseRealTime makes wall time: 400
  // iterations in one second show as 400 fps.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = render.Stats().drawCalls;
  state.counters["triangles"] = render.Stats().triangles;
  state.SetLabel(render.DeviceName());
}
BENCHMARK(Render_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Approximates the display curve with a power of 2.2, so 0.5 becomes about 0.22. Negative parts
// are cut to 0 first, since pow is undefined for them; values above 1 are kept.
pt::Vec3 ToLinear(const pt::Vec3& c) {
  return glm::pow(glm::max(c, pt::Vec3(0)), pt::Vec3(2.2f));
}

// The plain alternative: the same shaders, meshes, sun, shadow volume and lighting, with the
// engine's culling done once (the scene and camera stand still): the props in view, near
// first, and the casters in the sun's shadow volume, each in a static instance buffer.
struct RawGl {
  GLuint mesh = 0, shadow = 0, sky = 0;
  // One primitive kind with all its instances, drawn by a single call. It is a plain handle copied
  // by value with no destructor, so the GL objects live until Release deletes them.
  struct Batch {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indices = 0, count = 0;
  };
  std::vector<Batch> shadowBatches, batches;
  GLuint emptyVao = 0, shadowFbo = 0, shadowTexture = 0, sceneFbo = 0, color = 0, depth = 0;
  GLuint resolveFbo = 0, resolveTexture = 0;
  // MakeBatch adds to this for both lists, so a prop that is seen and also casts a shadow counts
  // twice, once for each pass.
  int triangles = 0;
  pt::Mat4 shadowMatrix{1};
  pt::Vec3 sunDir{0, 1, 0}, sunColor{1};

  static GLuint Compile(GLenum type, const char* body, bool fragment) {
    std::string source = pt::shaders::WithHeader(body, false, fragment);
    // Points into source, which has to stay alive until glShaderSource has copied the text.
    const char* text = source.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
  }
  static GLuint Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, false), f = Compile(GL_FRAGMENT_SHADER, fs, true);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it when the program goes, so Release
    // need not know about shaders.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
  }

  // Copies mesh and instance data into GL buffers, so the Prop pointers are not needed afterwards.
  // The new vertex array is still bound on return, and Build unbinds the last one.
  Batch MakeBatch(pt::PrimitiveType kind, const std::vector<const Prop*>& props) {
    const pt::Mesh& m = *pt::Mesh::Primitive(kind);
    std::vector<float> vertices;
    for (size_t i = 0; i < m.vertices.size(); ++i)
      vertices.insert(vertices.end(),
                      {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, m.normals[i].x,
                       m.normals[i].y, m.normals[i].z, m.uv[i].x, m.uv[i].y});
    std::vector<float> instances;
    for (const Prop* p : props) {
      // glm stores matrices by column, so these 16 floats are the four columns that the first four
      // instance attributes read. With the colour and a constant last vector, an instance takes 24
      // floats.
      const float* model = glm::value_ptr(p->model);
      instances.insert(instances.end(), model, model + 16);
      instances.insert(instances.end(), {p->color.r, p->color.g, p->color.b, p->color.a});
      instances.insert(instances.end(), {1, 1, 0, 0});
    }
    Batch b;
    b.indices = static_cast<GLsizei>(m.triangles.size());
    b.count = static_cast<GLsizei>(props.size());
    // A mesh of 36 indices drawn for 400 props adds 12 * 400 = 4,800.
    triangles += b.indices / 3 * b.count;
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      // Position, normal and uv start at bytes 0, 12 and 24 of a 32 byte vertex; only uv has two
      // parts. The call also records the buffer bound at this moment, so the vertex buffer must
      // still be bound here.
      glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(a * 3) * 4));
    }
    glGenBuffers(1, &b.ibo);
    // The vertex array remembers this binding, which is why drawing later needs only the vertex
    // array bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)), m.triangles.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 6; ++a) {
      glEnableVertexAttribArray(3 + a);
      // Locations 3 to 8 follow the three vertex attributes. The matrix columns start at bytes 0
      // to 48, the colour at 64 and the last vector at 80, with 96 bytes to the next instance.
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, 24 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(a) * 16));
      // Advances the attribute once per instance instead of once per vertex.
      glVertexAttribDivisor(3 + a, 1);
    }
    return b;
  }

  void Build(const std::vector<Prop>& props, const pt::Camera& camera, const pt::Light& sun,
             const pt::Environment& env) {
    mesh = Program(pt::shaders::kMeshVertex, pt::shaders::kMeshFragment);
    shadow = Program(pt::shaders::kShadowVertex, pt::shaders::kShadowFragment);
    sky = Program(pt::shaders::kSkyVertex, pt::shaders::kSkyFragment);
    // A core profile refuses to draw without a bound vertex array, even for the sky, which reads
    // no attributes.
    glGenVertexArrays(1, &emptyVao);
    // Negated so that it points towards the sun. It has to be set before the shadow matrix, which
    // is made from it.
    sunDir = -glm::normalize(sun.GetTransform().Forward());
    sunColor = pt::Vec3(sun.color) * sun.intensity * pt::Vec3(env.sunTint);
    shadowMatrix = pt::ShadowMatrixFor(camera, sunDir);
    // Two separate tests, because a prop outside the camera's view can still throw a shadow into
    // it.
    const pt::Frustum view = camera.ViewFrustum(), volume = pt::Frustum::FromMatrix(shadowMatrix);
    const pt::Vec3 eye = camera.GetTransform().Position();
    for (pt::PrimitiveType kind : kKinds) {
      const pt::Mesh& m = *pt::Mesh::Primitive(kind);
      std::vector<const Prop*> seen, casting;
      for (const Prop& p : props) {
        if (p.kind != kind) continue;
        pt::Bounds3 b = pt::Bounds3::Transformed(p.model, m.boundsMin, m.boundsMax);
        if (view.Intersects(b)) seen.push_back(&p);
        if (volume.Intersects(b)) casting.push_back(&p);
      }
      auto distance = [&](const Prop* p) { return glm::length(pt::Vec3(p->model[3]) - eye); };
      // Near props go first so that the depth test can reject hidden fragments before they are
      // shaded. The order holds within one kind only, and casters are left unsorted because their
      // pass writes nothing but depth.
      std::stable_sort(seen.begin(), seen.end(),
                       [&](const Prop* a, const Prop* b) { return distance(a) < distance(b); });
      // Kinds with nothing to draw get no batch, so the list sizes equal the draw calls made.
      if (!casting.empty()) shadowBatches.push_back(MakeBatch(kind, casting));
      if (!seen.empty()) batches.push_back(MakeBatch(kind, seen));
    }
    glBindVertexArray(0);

    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, pt::kShadowMapSize, pt::kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing a reference depth with the stored one, rather
    // than the stored depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    // This framebuffer has a depth attachment only, so colour output is turned off.
    glDrawBuffers(1, &none);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, kWidth, kHeight);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, kWidth,
                                     kHeight);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glGenTextures(1, &resolveTexture);
    glBindTexture(GL_TEXTURE_2D, resolveTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Runs the shadow pass, the lit props, the sky and the resolve in that order, since each reads
  // what an earlier one wrote. It sets the GL state it depends on itself, except that the depth
  // mask must be on when it starts.
  void Draw(const pt::Mat4& view, const pt::Mat4& proj, const pt::Vec3& cameraPos,
            const pt::Environment& env) {
    // Looks a uniform up by name on every call. glUniform acts on the program in use, so
    // glUseProgram has to come first; a name the program lacks gives -1, which GL ignores.
    auto set = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, pt::kShadowMapSize, pt::kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);
    glUseProgram(shadow);
    glUniformMatrix4fv(set(shadow, "uViewProj"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    for (const Batch& b : shadowBatches) {
      glBindVertexArray(b.vao);
      glDrawElementsInstanced(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr, b.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lets a fragment at exactly the cleared depth of 1 pass, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // GL's default is counterclockwise; these meshes count clockwise faces as front, so the
    // default would cull the sides facing the camera.
    glFrontFace(GL_CW);
    glUseProgram(mesh);
    pt::Mat4 viewProj = proj * view;
    // Maps clip coordinates from -1..1 to the 0..1 range of texture lookups: -1 becomes 0, 0
    // becomes 0.5 and 1 stays 1. The shadow pass above uses the matrix without this step.
    pt::Mat4 bias = glm::translate(pt::Mat4(1), pt::Vec3(0.5f)) *
                    glm::scale(pt::Mat4(1), pt::Vec3(0.5f)) * shadowMatrix;
    glUniformMatrix4fv(set(mesh, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(set(mesh, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(bias));
    glUniform3fv(set(mesh, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(set(mesh, "uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(set(mesh, "uSunColor"), 1, glm::value_ptr(ToLinear(sunColor)));
    pt::Vec3 ambientSky = ToLinear(pt::Vec3(env.ambientSkyColor)) * env.ambientIntensity;
    pt::Vec3 ambientGround = ToLinear(pt::Vec3(env.ambientGroundColor)) * env.ambientIntensity;
    glUniform3fv(set(mesh, "uAmbientSky"), 1, glm::value_ptr(ambientSky));
    glUniform3fv(set(mesh, "uAmbientGround"), 1, glm::value_ptr(ambientGround));
    glUniform1f(set(mesh, "uShadowStrength"), env.shadowStrength);
    glUniform1i(set(mesh, "uShadows"), 1);
    glUniform1i(set(mesh, "uLit"), 1);
    glUniform3fv(set(mesh, "uFogColor"), 1, glm::value_ptr(ToLinear(pt::Vec3(env.fogColor))));
    // With fog off both distances are sent as 0.
    glUniform2f(set(mesh, "uFogRange"), env.fog ? env.fogStartDistance : 0,
                env.fog ? env.fogEndDistance : 0);
    glUniform1i(set(mesh, "uTexture"), 0);
    // The numbers are texture units and have to match the bindings made below: the shadow map on
    // unit 1, the other texture on unit 0.
    glUniform1i(set(mesh, "uShadowMap"), 1);
    glUniform1i(set(mesh, "uPointCount"), 0);
    glUniform3f(set(mesh, "uEmission"), 0, 0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolveTexture);  // any texture; sampled as white below
    for (const Batch& b : batches) {
      glBindVertexArray(b.vao);
      glDrawElementsInstanced(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr, b.count);
    }

    // The sky comes after the props so that it shades only pixels they left open; it tests depth
    // but does not write it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky);
    pt::Mat4 skyView = view;
    // Clears the translation, so the sky turns with the camera but does not shift as it moves.
    skyView[3] = pt::Vec4(0, 0, 0, 1);
    glUniformMatrix4fv(set(sky, "uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(proj * skyView)));
    glUniform3fv(set(sky, "uTop"), 1, glm::value_ptr(pt::Vec3(env.skyTopColor)));
    glUniform3fv(set(sky, "uHorizon"), 1, glm::value_ptr(pt::Vec3(env.skyHorizonColor)));
    glUniform3fv(set(sky, "uGround"), 1, glm::value_ptr(pt::Vec3(env.skyGroundColor)));
    glUniform3fv(set(sky, "uSunDir"), 1, glm::value_ptr(sunDir));
    pt::Vec3 glow = glm::min(sunColor, pt::Vec3(1)) * pt::Vec3(1.0f, 0.9f, 0.7f);
    glUniform3fv(set(sky, "uSunGlow"), 1, glm::value_ptr(glow));
    glBindVertexArray(emptyVao);
    // Three vertices with no buffer behind them.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask, so leaving it off would keep the next call from clearing the
    // shadow map.
    glDepthMask(GL_TRUE);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // Averages the samples of each pixel into the single-sampled texture; the second blit copies
    // that to the window.
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void Release() {
    // Merges both lists so one loop frees everything. Afterwards batches no longer holds just the
    // visible props, so counters have to be read before this.
    for (Batch& b : shadowBatches) batches.push_back(b);
    for (Batch& b : batches) {
      GLuint buffers[] = {b.vbo, b.ibo, b.instances};
      glDeleteBuffers(3, buffers);
      glDeleteVertexArrays(1, &b.vao);
    }
    for (GLuint p : {mesh, shadow, sky}) glDeleteProgram(p);
    GLuint fbos[] = {shadowFbo, sceneFbo, resolveFbo};
    glDeleteFramebuffers(3, fbos);
    GLuint textures[] = {shadowTexture, resolveTexture};
    glDeleteTextures(2, textures);
    GLuint renderbuffers[] = {color, depth};
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteVertexArrays(1, &emptyVao);
  }
};

void Render_RawGL(benchmark::State& state) {
  auto engine = OpenEngine(state);  // only for the window and its context
  if (!engine) return;
  pt::Light* sun = nullptr;
  pt::Camera* cam = AddCameraAndSun(*engine, sun);
  BuildDrawnTown(*engine);
  const pt::Environment env = engine->GetService<pt::RenderSettings>().environment;
  RawGl raw;
  // The props are a temporary that dies with this statement, which is enough because Build keeps
  // no pointers to them.
  raw.Build(TownProps(*engine), *cam, *sun, env);
  pt::Mat4 view = cam->ViewMatrix(), proj = cam->ProjectionMatrix();
  // One untimed draw, so that work a driver puts off until first use stays out of the measurement.
  raw.Draw(view, proj, kCameraPosition, env);
  glFinish();
  for (auto _ : state) {
    raw.Draw(view, proj, kCameraPosition, env);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The extra 1 is the sky's draw call.
  state.counters["draws"] = static_cast<double>(raw.shadowBatches.size() + raw.batches.size() + 1);
  state.counters["triangles"] = raw.triangles;
  raw.Release();
}
BENCHMARK(Render_RawGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
