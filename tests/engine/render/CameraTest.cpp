#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct CameraCase {
  bool orthographic;
  Vec3 position;
  Vec3 euler;
  Vec4 rect;
};

TEST(Camera, ScreenAndWorldRoundTrip) {
  Engine engine(test::HeadlessConfig());
  const CameraCase cases[] = {
      {false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
      {false, {3, 8, -12}, {25, 40, 0}, {0, 0, 1, 1}},
      {false, {-5, 2, 7}, {-10, 200, 15}, {0.5f, 0, 0.5f, 1}},
      {true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
      {true, {4, 10, 1}, {90, 0, 0}, {0.25f, 0.25f, 0.5f, 0.5f}},
  };
  const Vec3 worldPoints[] = {{0, 0, 20}, {1.5f, -2, 9}, {-4, 3, 30}};
  for (const CameraCase& c : cases) {
    GameObject* go = engine.CreateObject("Cam");
    go->GetTransform().SetPosition(c.position);
    go->GetTransform().SetEulerAngles(c.euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    cam->rect = c.rect;
    for (Vec3 local : worldPoints) {
      Vec3 world = go->GetTransform().TransformPoint(local);
      Vec3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);  // distance in front of the camera
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f);
      // The ray through that pixel passes through the point.
      Ray ray = cam->ScreenPointToRay(Vec2(screen));
      Vec3 toPoint = world - ray.origin;
      float along = glm::dot(toPoint, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 2e-3f);
      Vec3 viewport = cam->WorldToViewportPoint(world);
      ExpectNear(cam->ViewportToWorldPoint(viewport), world, 2e-3f);
    }
    engine.Destroy(go);
    engine.Frame();
  }
}

TEST(Camera, ScreenCentreLooksForwardAndYPointsUp) {
  Engine engine(test::HeadlessConfig());  // 1280x720
  GameObject* go = engine.CreateObject("Cam");
  auto* cam = go->AddComponent<Camera>();
  Ray centre = cam->ScreenPointToRay(Vec2(640, 360));
  ExpectNear(centre.direction, Vec3(0, 0, 1), 1e-5f);
  Vec3 above = cam->WorldToScreenPoint(Vec3(0, 1, 10));
  Vec3 right = cam->WorldToScreenPoint(Vec3(1, 0, 10));
  EXPECT_GT(above.y, 360);
  EXPECT_GT(right.x, 640);

  cam->orthographic = true;
  cam->orthographicSize = 5;
  Vec3 top = cam->ScreenToWorldPoint(Vec3(640, 720, 1));
  ExpectNear(top, Vec3(0, 5, 1), 1e-4f);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
  Engine engine(test::HeadlessConfig());
  EXPECT_EQ(Camera::Main(engine), nullptr);
  auto* other = engine.CreateObject("Other")->AddComponent<Camera>();
  GameObject* mainObject = engine.CreateObject("Main");
  mainObject->SetTag("MainCamera");
  auto* main = mainObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  main->SetEnabled(true);
  engine.Destroy(mainObject);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  (void)other;
}

}  // namespace
}  // namespace pt
