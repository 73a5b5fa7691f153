/*
 * Checks how a life bar with its own canvas turns towards a camera, and when it keeps a fixed
 * rotation or does not turn at all. Each test places cameras and a bar, steps frames and compares
 * the bar's forward direction, which points away from the camera it faces. The order of creation
 * matters in the last test, where canvas and camera arrive after the bar is already running.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/world/VitalBarLookAt.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;

class VitalBarLookAtTest : public ::testing::Test {
 protected:
  pt::Camera* MakeCamera(const char* name, const Vec3& at, const char* tag = "MainCamera") {
    pt::GameObject* o = engine.CreateObject(name);
    o->SetTag(tag);
    o->GetTransform().SetPosition(at);
    return o->AddComponent<pt::Camera>();
  }
  VitalBarLookAt* MakeBar(const Vec3& at, pt::RenderMode mode) {
    pt::GameObject* o = engine.CreateObject("Bar");
    o->GetTransform().SetPosition(at);
    // The canvas sits on the bar's own object and has its mode before the look-at component is
    // added.
    o->AddComponent<pt::Canvas>()->renderMode = mode;
    return o->AddComponent<VitalBarLookAt>();
  }
  static void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(VitalBarLookAtTest, WorldSpaceBarTurnsAboutTheVerticalToShowItsFaceToTheCamera) {
  pt::Camera* camera = MakeCamera("Main Camera", Vec3(10, 8, 0));
  VitalBarLookAt* bar = MakeBar(Vec3(0, 1, 0), pt::RenderMode::WorldSpace);
  engine.Frame();
  EXPECT_EQ(bar->cameraReference.Get(), camera);
  // The look position takes the camera's x and z but the bar's height, which keeps the turn level:
  // (0, 1, 0) - (10, 1, 0) normalises to (-1, 0, 0).
  ExpectNear(bar->lookPosition, Vec3(10, 1, 0));
  // Forward points away from the camera, level: the face (its back side) looks at it.
  ExpectNear(bar->GetTransform().Forward(), Vec3(-1, 0, 0));

  // The camera found is kept until a lookup every frame is asked for.
  camera->GetTransform().SetPosition(Vec3(0, 8, -10));
  pt::Camera* other = MakeCamera("Other", Vec3(0, 3, 10), "Untagged");
  // Changing the lookup alone has no effect yet. The kept camera at z = -10 gives forward (0, 0,
  // 1); the other one at z = 10 would give (0, 0, -1).
  bar->worldCamera.method = pt::kFindByPath;
  bar->worldCamera.path = "/Other";
  engine.Frame();
  ExpectNear(bar->GetTransform().Forward(), Vec3(0, 0, 1));
  bar->updateLookupReference = true;
  engine.Frame();
  EXPECT_EQ(bar->cameraReference.Get(), other);
  ExpectNear(bar->GetTransform().Forward(), Vec3(0, 0, -1));
}

TEST_F(VitalBarLookAtTest, FixedRotationOffWorldSpaceOrWhenNotLooking) {
  MakeCamera("Main Camera", Vec3(10, 8, 0));
  struct Case {
    pt::RenderMode mode;
    bool look;
  };
  for (const Case& c :
       {Case{pt::RenderMode::ScreenSpaceOverlay, true},
        Case{pt::RenderMode::ScreenSpaceCamera, true}, Case{pt::RenderMode::WorldSpace, false}}) {
    VitalBarLookAt* bar = MakeBar(Vec3(0, 1, 0), c.mode);
    bar->lookAtCamera = c.look;
    // A yaw of 90 degrees turns forward from +z to +x. Looking at this camera would give (-1, 0,
    // 0), so the two outcomes cannot be confused.
    bar->rotation = Vec3(0, 90, 0);
    engine.Frame();
    ExpectNear(bar->GetTransform().Forward(), Vec3(1, 0, 0));
    engine.Destroy(&bar->GetGameObject());
  }
}

TEST_F(VitalBarLookAtTest, WithoutCanvasOrCameraNothingTurnsAndTheMissingCanvasIsSaidOnce) {
  pt::test::LogCapture log;
  pt::GameObject* o = engine.CreateObject("Bar");
  auto* bar = o->AddComponent<VitalBarLookAt>();
  MakeCamera("Main Camera", Vec3(10, 8, 0));
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(log.Count("This object should be placed under a canvas"), 1);
  ExpectNear(o->GetTransform().Forward(), Vec3(0, 0, 1));

  // A canvas but no camera: still nothing; the camera appearing later is found.
  engine.Destroy(engine.FindObject("Main Camera"));
  // Added after the bar has already run without one, so the bar must look for its canvas again;
  // the turn at the end depends on that.
  o->AddComponent<pt::Canvas>()->renderMode = pt::RenderMode::WorldSpace;
  engine.Frame();
  ExpectNear(o->GetTransform().Forward(), Vec3(0, 0, 1));
  EXPECT_EQ(bar->cameraReference.Get(), nullptr);
  MakeCamera("Main Camera", Vec3(0, 8, 10));
  engine.Frame();
  ExpectNear(o->GetTransform().Forward(), Vec3(0, 0, -1));
}

}  // namespace
