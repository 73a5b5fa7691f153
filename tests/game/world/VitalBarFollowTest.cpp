/*
 * Checks how a life bar is placed, scaled, faded and hidden while it follows an object, on a
 * headless engine. The fixture sets up a tagged camera and a fox in front of it; each test builds
 * a canvas and bar with Bar(), steps frames where the result depends on them and reads back
 * transforms, colours and image switches. Expected screen positions come from the camera's own
 * projection, so they hold for the chosen screen size.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/VitalBarFollow.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec2;
using pt::Vec3;

// A half-size phone screen, so a canvas scaled to 1280 x 720 differs from the pixels.
pt::EngineConfig SmallScreen() {
  pt::EngineConfig c = pt::test::HeadlessConfig();
  c.screenWidth = 640;
  c.screenHeight = 360;
  return c;
}

class VitalBarFollowTest : public ::testing::Test {
 protected:
  VitalBarFollowTest() {
    pt::GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<pt::Camera>();
    target = engine.CreateObject("Fox");
    // Off the view's centre line in both x and y, so a placement that ignores one axis cannot pass
    // by chance.
    target->GetTransform().SetPosition(Vec3(2, 1, 20));
  }
  // A bar under a root canvas of `mode`, following the fox.
  VitalBarFollow* Bar(pt::RenderMode mode,
                      pt::ui::ScaleMode scale = pt::ui::ScaleMode::ConstantPixelSize) {
    pt::GameObject* c = engine.CreateObject("Canvas");
    c->AddComponent<pt::RectTransform>();
    c->AddComponent<pt::Canvas>()->renderMode = mode;
    auto* scaler = c->AddComponent<pt::CanvasScaler>();
    scaler->uiScaleMode = scale;
    scaler->referenceResolution = Vec2(1280, 720);
    pt::GameObject* o = engine.CreateObject("Bar", &c->GetTransform());
    auto* rect = o->AddComponent<pt::RectTransform>();
    // With both anchors on one point, anchoredPosition is an offset from it. On the 640 x 360
    // screen that point is pixel (160, 180).
    rect->anchorMin = rect->anchorMax = Vec2(0.25f, 0.5f);
    auto* bar = o->AddComponent<VitalBarFollow>();
    bar->Blood = o->AddComponent<pt::Image>();
    pt::GameObject* fill = engine.CreateObject("Fill", &o->GetTransform());
    fill->AddComponent<pt::RectTransform>();
    bar->BloodImage = fill->AddComponent<pt::Image>();
    bar->followObject = target;
    return bar;
  }
  pt::Transform* Dog(const Vec3& at) {
    pt::GameObject* dog = engine.CreateObject("Dog");
    dog->GetTransform().SetPosition(at);
    return &dog->GetTransform();
  }
  // Built before the constructor body runs, which already creates objects in it. The pointers
  // below must not be used once their object is destroyed.
  pt::Engine engine{SmallScreen()};
  pt::Camera* camera = nullptr;
  pt::GameObject* target = nullptr;
};

TEST_F(VitalBarFollowTest, ScaleFollowsTheCameraDistance) {
  VitalBarFollow* bar = Bar(pt::RenderMode::ScreenSpaceOverlay);
  // Unequal x and y show that the factor multiplies each axis of the initial scale.
  bar->initialScale = Vec2(2, 1);
  struct Case {
    float distance, factor;
  };
  // The factor stays 1 up to 10 units, then drops 0.03 per unit to 0.4 at 30 and holds there: 15
  // gives 1 - 5 x 0.03 = 0.85.
  for (const Case& c :
       {Case{0, 1}, Case{10, 1}, Case{15, 0.85f}, Case{20, 0.7f}, Case{30, 0.4f}, Case{45, 0.4f}}) {
    const Vec2 m = bar->CalculateScaleMultiplier(c.distance);
    EXPECT_NEAR(m.x, 2 * c.factor, 1e-5f) << c.distance;
    EXPECT_NEAR(m.y, c.factor, 1e-5f) << c.distance;
  }
  // With the flag on, a frame applies the multiplier by itself. The fox straight ahead is 20 away,
  // so the factor 0.7 gives 2 x 0.7 = 1.4 and 1 x 0.7 = 0.7.
  bar->enableBasedScaling = true;
  target->GetTransform().SetPosition(Vec3(0, 0, 20));
  engine.Frame();
  EXPECT_NEAR(bar->GetTransform().LocalScale().x, 1.4f, 1e-5f);
  EXPECT_NEAR(bar->GetTransform().LocalScale().y, 0.7f, 1e-5f);
}

TEST_F(VitalBarFollowTest, ScreenPlacementFollowsTheScalerMode) {
  struct Case {
    pt::ui::ScaleMode mode;
    // Scaling with the screen gives 1280 / 640 = 2 and 720 / 360 = 2; the other two modes keep one
    // unit per pixel although the reference resolution is set for them too.
    Vec2 canvasUnitsPerPixel;
  };
  for (const Case& c : {Case{pt::ui::ScaleMode::ConstantPixelSize, Vec2(1, 1)},
                        Case{pt::ui::ScaleMode::ScaleWithScreenSize, Vec2(2, 2)},
                        Case{pt::ui::ScaleMode::ConstantPhysicalSize, Vec2(1, 1)}}) {
    VitalBarFollow* bar = Bar(pt::RenderMode::ScreenSpaceOverlay, c.mode);
    engine.Frame();
    engine.Frame();  // the second frame sees the canvas laid out for the screen
    const Vec3 s = camera->WorldToScreenPoint(target->GetTransform().Position());
    // The anchor's pixel is subtracted before converting to canvas units: a screen x of 200 would
    // give (200 - 160) x 2 = 80 when scaling with the screen.
    const Vec2 expected = Vec2(s.x - 0.25f * 640, s.y - 0.5f * 360) * c.canvasUnitsPerPixel;
    const Vec2 got = bar->GetComponent<pt::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(got.x, expected.x, 1e-3f) << int(c.mode);
    EXPECT_NEAR(got.y, expected.y, 1e-3f) << int(c.mode);
    // Removing the parent canvas takes the bar along, so the next mode is measured with only its
    // own canvas in the scene.
    engine.Destroy(&bar->GetTransform().Parent()->GetGameObject());
  }
}

TEST_F(VitalBarFollowTest, FadesWithTheDogsDistanceAndStopsMovingAtEighty) {
  VitalBarFollow* bar = Bar(pt::RenderMode::ScreenSpaceOverlay);
  const Vec3 fox = target->GetTransform().Position();
  struct Case {
    float distance, alpha;
    bool moves;
  };
  // Alpha is 1 - distance / 80, held at 0 from there on: 40 gives 0.5 and 79 gives 1/80. At 79 the
  // bar is almost invisible but must still be placed.
  for (const Case& c : {Case{0, 1, true}, Case{40, 0.5f, true}, Case{79, 1.0f / 80, true},
                        Case{80, 0, false}, Case{120, 0, false}}) {
    // The distance that counts is fox to dog, not camera to fox, so the dog is shifted from the
    // fox along x alone.
    bar->PlayerTrans = Dog(fox + Vec3(c.distance, 0, 0));
    auto* rect = bar->GetComponent<pt::RectTransform>();
    // A position the placement would not produce; if it survives the frame, the bar was not moved.
    rect->anchoredPosition = Vec2(-999, -999);
    engine.Frame();
    EXPECT_NEAR(bar->ColorSet.a, c.alpha, 1e-5f) << c.distance;
    EXPECT_NEAR(bar->Blood->color.a, c.alpha, 1e-5f) << c.distance;
    EXPECT_NEAR(bar->BloodImage->color.a, c.alpha, 1e-5f) << c.distance;
    EXPECT_EQ(rect->anchoredPosition != Vec2(-999, -999), c.moves) << c.distance;
  }
  // Without the dog the bar never fades.
  VitalBarFollow* alone = Bar(pt::RenderMode::ScreenSpaceOverlay);
  engine.Frame();
  EXPECT_EQ(alone->ColorSet.a, 1.0f);
  EXPECT_EQ(alone->Blood->color.a, 1.0f);
}

TEST_F(VitalBarFollowTest, ABarWhoseObjectIsBehindTheCameraIsNotShown) {
  VitalBarFollow* bar = Bar(pt::RenderMode::ScreenSpaceOverlay);
  engine.Frame();
  EXPECT_TRUE(bar->Blood->IsEnabled());
  // Only the images are checked as switched off: the bar itself has to keep updating, or it could
  // not show them again when the fox returns.
  target->GetTransform().SetPosition(Vec3(2, 1, -20));
  engine.Frame();
  EXPECT_FALSE(bar->Blood->IsEnabled());
  EXPECT_FALSE(bar->BloodImage->IsEnabled());
  target->GetTransform().SetPosition(Vec3(2, 1, 20));
  engine.Frame();
  EXPECT_TRUE(bar->Blood->IsEnabled());
  EXPECT_TRUE(bar->BloodImage->IsEnabled());
}

TEST_F(VitalBarFollowTest, WorldSpaceBarStandsOverItsObjectFacingTheCamera) {
  VitalBarFollow* bar = Bar(pt::RenderMode::WorldSpace);
  bar->offset = Vec3(0, 2, 0);
  // The bar belongs at (2, 1, 20) + (0, 2, 0) = (2, 3, 20). A camera at the same x and height
  // makes the direction from camera to bar exactly (0, 0, 1), which the bar's forward must match.
  camera->GetTransform().SetPosition(Vec3(2, 3, 10));
  engine.Frame();
  const Vec3 p = bar->GetTransform().Position();
  EXPECT_NEAR(glm::distance(p, Vec3(2, 3, 20)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(bar->GetTransform().Forward(), Vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(VitalBarFollowTest, OperationsAndMissingPieces) {
  pt::test::LogCapture log;
  VitalBarFollow* bar = Bar(pt::RenderMode::ScreenSpaceOverlay);
  bar->SetProgress(0.3f);
  EXPECT_FLOAT_EQ(bar->BloodImage->fillAmount, 0.3f);
  bar->Hide();
  EXPECT_FALSE(bar->IsEnabled());
  EXPECT_FALSE(bar->Blood->IsEnabled());
  bar->Show();
  EXPECT_TRUE(bar->IsEnabled() && bar->Blood->IsEnabled() && bar->BloodImage->IsEnabled());

  // No camera: said once, nothing placed.
  engine.Destroy(&camera->GetGameObject());
  auto* rect = bar->GetComponent<pt::RectTransform>();
  rect->anchoredPosition = Vec2(7, 7);
  // Several frames, so a message repeated on every update would raise the count above 1.
  engine.RunFrames(3);
  EXPECT_EQ(log.Count("Render Camera must be set for the follow script to work."), 1);
  EXPECT_EQ(rect->anchoredPosition, Vec2(7, 7));

  // Not under a canvas: said once.
  pt::GameObject* loose = engine.CreateObject("Loose");
  auto* lost = loose->AddComponent<VitalBarFollow>();
  lost->followObject = target;
  engine.RunFrames(3);
  EXPECT_EQ(log.Count("This object should be placed under a canvas"), 1);

  // The followed object is let go at once, while the bar's object is looked up only after a frame
  // has completed the removal.
  bar->Destroy();
  EXPECT_FALSE(bar->followObject);
  engine.Frame();
  EXPECT_EQ(engine.FindObject("Canvas/Bar"), nullptr);
}

}  // namespace
