/*
 * Checks the camera's maths on a headless engine: world, screen and viewport points must convert
 * back to where they came from, the view-projection must follow changes of pose, settings and
 * screen, and the main camera is found by tag. Each test builds its own engine, but inside the
 * projection test the changes pile up on one camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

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
  // Offset, then size, as shares of the screen: 0.5, 0, 0.5, 1 is the right half at full height.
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
  // Given in the camera's own space with z ahead, so once TransformPoint has moved them they lie
  // in front of the camera in any pose.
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
      // This is the distance along the ray because the direction has length 1; it picks the ray's
      // nearest point to the target, which must be the target itself.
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
  // Half the view's height is 5 units, so the top edge, 360 pixels above the centre, lands at y 5.
  Vec3 top = cam->ScreenToWorldPoint(Vec3(640, 720, 1));
  ExpectNear(top, Vec3(0, 5, 1), 1e-4f);
}

TEST(Camera, ProjectionFollowsEveryChangeOfPoseSettingsAndScreen) {
  Engine engine(test::HeadlessConfig());
  GameObject* rig = engine.CreateObject("Rig");
  GameObject* go = engine.CreateObject("Cam", &rig->GetTransform());
  auto* cam = go->AddComponent<Camera>();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Changes are kept from case to case, so order matters: field of view comes while the camera is
  // still perspective and orthographic size after the switch, or neither would alter the matrix.
  const Case cases[] = {
      {"moved", [&] { go->GetTransform().SetPosition(Vec3(1, 0, -2)); }},
      {"turned", [&] { go->GetTransform().SetEulerAngles(Vec3(5, 10, 0)); }},
      {"parent moved", [&] { rig->GetTransform().SetPosition(Vec3(0, 3, 0)); }},
      {"field of view", [&] { cam->fieldOfView = 40; }},
      {"viewport", [&] { cam->rect = Vec4(0, 0, 0.5f, 1); }},
      {"screen", [&] { engine.App().SetScreenSize(800, 600); }},
      {"orthographic", [&] { cam->orthographic = true; }},
      {"orthographic size", [&] { cam->orthographicSize = 8; }},
      {"near plane", [&] { cam->nearClipPlane = 2; }},
      {"far plane", [&] { cam->farClipPlane = 50; }},
  };
  // Off the view axis: a point on it would stay at the centre when the field of view changes.
  const Vec3 point(1.5f, 2, 12);
  for (const Case& c : cases) {
    const Vec3 before = cam->WorldToScreenPoint(point);
    const Mat4 projectionBefore = cam->ViewProjection();
    c.change();
    // Built from scratch: what the camera's cached matrices must agree with.
    const Transform& t = go->GetTransform();
    // The inverse pose moves the world into camera space, then z is flipped because the projection
    // looks down -z. After the first case the camera is at (1, 0, -2), so the point becomes (0.5,
    // 2, 14), then (0.5, 2, -14).
    const Mat4 view =
        glm::scale(Mat4(1), Vec3(1, 1, -1)) *
        glm::inverse(glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
    const Mat4 expected = cam->ProjectionMatrix() * view;
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(cam->ViewProjection()[col][row], expected[col][row], 1e-5f) << c.what;
    EXPECT_NE(cam->ViewProjection(), projectionBefore) << c.what;
    // The clip planes change only the matrix's depth part, so pixels and distance stay put. The
    // std::string makes == compare text, not pointers.
    const bool depthOnly =
        c.what == std::string("near plane") || c.what == std::string("far plane");
    if (!depthOnly) {
      EXPECT_NE(cam->WorldToScreenPoint(point), before) << c.what;
    }
  }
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
  // No frame runs after Destroy: a destroyed camera must stop being the main one at once.
  EXPECT_EQ(Camera::Main(engine), nullptr);
  (void)other;
}

}  // namespace
}  // namespace pt
