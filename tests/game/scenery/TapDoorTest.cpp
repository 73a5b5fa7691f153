#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenery/OpenDoor.h"
#include "game/scenery/OpenDoor_inverse.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;

class TapDoorTest : public ::testing::Test {
 protected:
  template <class D>
  D* Leaf(float yaw) {
    pt::GameObject* o = engine.CreateObject("Shed");
    o->GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
    auto* d = o->AddComponent<D>();
    d->door = &o->GetTransform();
    return d;
  }
  float Yaw(const TapDoorLeaf& d) { return d.door->EulerAngles().y; }
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(TapDoorTest, LeavesSwingTheShortWayWhateverTheAnglesReadBackAs) {
  // (component, closed yaw): every one of these must turn monotonically through the quarter
  // turn; blending the read-back angles as vectors would go the long way round or tilt.
  struct Case {
    bool inverse;
    float yaw, openYaw;
  };
  for (const Case& c : {Case{false, 0, 90}, Case{true, 0, 270}, Case{false, 300, 30},
                        Case{true, 30, 300}, Case{false, 180, 270}}) {
    TapDoorLeaf* d = c.inverse ? static_cast<TapDoorLeaf*>(Leaf<OpenDoor_inverse>(c.yaw))
                               : static_cast<TapDoorLeaf*>(Leaf<OpenDoor>(c.yaw));
    engine.Frame();
    d->OnMouseDown();
    const float sign = c.inverse ? -1.0f : 1.0f;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
      engine.Frame();
      const float turned = sign * pt::math::DeltaAngle(c.yaw, Yaw(*d));
      EXPECT_GE(turned, last - 1e-3f) << c.yaw << " frame " << i;
      EXPECT_NEAR(d->door->Up().y, 1.0f, 1e-4f);  // never tilts
      last = turned;
    }
    EXPECT_NEAR(pt::math::DeltaAngle(Yaw(*d), c.openYaw), 0.0f, 0.5f) << c.yaw;
    engine.Destroy(&d->GetGameObject());
  }
}

TEST_F(TapDoorTest, ASecondTapMidSwingTurnsTheLeafBack) {
  OpenDoor_inverse* d = Leaf<OpenDoor_inverse>(90);
  engine.Frame();
  EXPECT_NEAR(d->defaultRot.y, 90, 1e-3f);
  EXPECT_NEAR(d->openRot.y, 0, 1e-3f);
  d->OnMouseDown();
  engine.RunFrames(3);
  const float mid = Yaw(*d);
  EXPECT_LT(mid, 85);
  EXPECT_GT(mid, 5);
  d->OnMouseDown();
  engine.RunFrames(30);
  EXPECT_NEAR(Yaw(*d), 90, 0.5f);
}

// Presses reach a leaf through its collider; one that starts on a UI control stays with the UI.
TEST_F(TapDoorTest, APressOnAControlDoesNotAlsoPressTheDoorBehindIt) {
  pt::GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<pt::Camera>();
  engine.GetService<pt::RenderSystem>();
  OpenDoor* d = Leaf<OpenDoor>(0);
  d->GetTransform().SetPosition(Vec3(0, 0, 5));
  // The collider stands still on the shed's front; the leaf that swings is a child.
  d->GetGameObject().AddComponent<pt::BoxCollider>()->size = Vec3(20, 3, 0.5f);
  d->door = &engine.CreateObject("Leaf", &d->GetTransform())->GetTransform();
  engine.Frame();

  pt::Input& in = engine.GetService<pt::Input>();
  auto tap = [&](pt::Vec2 at) {
    in.SetMousePosition(at);
    in.SetMouseButton(0, true);
    engine.Frame();
    in.SetMouseButton(0, false);
    engine.Frame();
  };
  tap(pt::Vec2(640, 360));
  EXPECT_TRUE(d->open);

  pt::GameObject* c = engine.CreateObject("Canvas");
  c->AddComponent<pt::RectTransform>();
  c->AddComponent<pt::Canvas>();
  pt::GameObject* button = engine.CreateObject("Button", &c->GetTransform());
  auto* rect = button->AddComponent<pt::RectTransform>();
  rect->sizeDelta = pt::Vec2(200, 200);
  button->AddComponent<pt::Image>()->raycastTarget = true;
  engine.Frame();
  tap(pt::Vec2(640, 360));
  EXPECT_TRUE(d->open);  // the control took it
  tap(pt::Vec2(100, 360));
  EXPECT_FALSE(d->open);  // beside the control the door is pressed
}

}  // namespace
