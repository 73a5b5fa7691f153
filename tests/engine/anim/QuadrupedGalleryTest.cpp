// Renders the quadruped rig in each of its main poses, side by side, and saves the picture as
// anim_poses.png next to the test program for people to judge. Skipped where no GL context
// can be made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/anim/QuadrupedRig.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

Vec4 Hex(uint32_t rgb) {
  return Vec4(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1);
}

TEST(QuadrupedGallery, MainPosesSideBySide) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  EngineConfig config = HeadlessConfig();
  config.screenWidth = 1200;
  config.screenHeight = 520;
  Engine engine(config);
  RenderSystem& render = engine.GetService<RenderSystem>();
  WindowOptions options;
  options.title = "poses";
  options.width = config.screenWidth;
  options.height = config.screenHeight;
  options.vsync = false;
  std::string error;
  if (!render.OpenWindow(options, error)) GTEST_SKIP() << "no GL context: " << error;

  GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition(Vec3(4, 5.5f, -5.5f));
  cam->GetTransform().SetEulerAngles(Vec3(38, 0, 0));
  cam->AddComponent<Camera>()->fieldOfView = 45;
  GameObject* sun = engine.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles(Vec3(50, 30, 0));
  sun->AddComponent<Light>()->type = Light::Type::Directional;
  GameObject* ground = engine.CreateObject("Ground");
  ground->GetTransform().SetLocalScale(Vec3(3, 1, 3));
  auto* g = ground->AddComponent<MeshRenderer>();
  g->SetPrimitive(PrimitiveType::Plane);
  g->GetMaterial().color = Hex(0x7BC35B);

  // Clip, and how far into it (seconds) the picture is taken.
  const std::pair<const char*, float> poses[] = {
      {"Idle", 0.5f}, {"Walk", 0.2f},  {"Run", 0.1f},    {"Jump", 0.3f},        {"Swim", 0.2f},
      {"Sleep", 1},   {"Bite", 0.25f}, {"Eat", 0.3f},    {"Happy", 0.2f},       {"Death", 1.2f},
      {"Drive", 1},   {"Bark", 0.2f},  {"Damage", 0.2f}, {"IdleScratch", 0.5f}, {"Carry", 0.5f}};
  std::vector<std::pair<Animation*, float>> dogs;
  int i = 0;
  for (const auto& [clip, at] : poses) {
    GameObject* dog = engine.CreateObject(clip);
    dog->GetTransform().SetPosition(Vec3((i % 5) * 2.0f, 0, (i / 5) * 2.6f));
    dog->GetTransform().SetEulerAngles(Vec3(0, 110, 0));  // profile, nose to the right
    BuildQuadruped(engine, dog->GetTransform(), [](GameObject& o, const RigPiece& p) {
      auto* r = o.AddComponent<MeshRenderer>();
      r->SetPrimitive(p.shape == RigPiece::Box      ? PrimitiveType::Box
                      : p.shape == RigPiece::Sphere ? PrimitiveType::Sphere
                                                    : PrimitiveType::Capsule);
      r->GetMaterial().color = Hex(p.color);
    });
    auto* a = dog->AddComponent<Animation>();
    a->clips = "Quadruped";
    a->clip = clip;
    dogs.emplace_back(a, at);
    ++i;
  }
  // Coarse steps: each frame renders, and only the held moments matter.
  for (int frame = 0; frame < 26; ++frame) {
    engine.Frame(0.05);
    for (auto& [a, at] : dogs)
      if (a->IsPlaying() && a->Time() >= at) a->Stop();  // hold the pose of that moment
  }
  ASSERT_TRUE(render.SaveScreenshot("anim_poses.png", error)) << error;
}

}  // namespace
}  // namespace pt::test
