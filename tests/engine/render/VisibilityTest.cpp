#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

struct Watcher : Component {
  std::vector<std::string>* events = nullptr;
  void Update() override {}
  void OnBecameVisible() override { events->push_back("visible"); }
  void OnBecameInvisible() override { events->push_back("invisible"); }
};

struct Visibility : ::testing::Test {
  Engine engine{test::HeadlessConfig()};
  std::vector<std::string> events;
  GameObject* cameraObject = nullptr;
  GameObject* thing = nullptr;
  MeshRenderer* renderer = nullptr;
  Watcher* watcher = nullptr;

  void SetUp() override {
    cameraObject = engine.CreateObject("Camera");
    cameraObject->AddComponent<Camera>()->farClipPlane = 100;
    thing = engine.CreateObject("Thing");
    thing->GetTransform().SetPosition(Vec3(0, 0, 10));
    renderer = thing->AddComponent<MeshRenderer>();
    watcher = thing->AddComponent<Watcher>();
    watcher->events = &events;
  }
  std::vector<std::string> Step(int frames = 1) {
    events.clear();
    engine.RunFrames(frames);
    return events;
  }
  using Events = std::vector<std::string>;
};

TEST_F(Visibility, HooksFireWhenLeavingAndReenteringTheView) {
  EXPECT_EQ(Step(), Events{"visible"});
  EXPECT_TRUE(renderer->IsVisible());
  EXPECT_EQ(Step(3), Events{});  // no repeats while nothing changes

  thing->GetTransform().SetPosition(Vec3(0, 0, -10));  // behind the camera
  EXPECT_EQ(Step(), Events{"invisible"});
  EXPECT_FALSE(renderer->IsVisible());
  thing->GetTransform().SetPosition(Vec3(0, 0, 150));  // past the far plane
  EXPECT_EQ(Step(), Events{});
  thing->GetTransform().SetPosition(Vec3(30, 0, 20));  // off to the side
  EXPECT_EQ(Step(), Events{});
  // Partly inside counts as visible: a big object whose centre is outside.
  thing->GetTransform().SetLocalScale(Vec3(40, 1, 1));
  EXPECT_EQ(Step(), Events{"visible"});

  cameraObject->GetTransform().SetEulerAngles(Vec3(0, 180, 0));  // the camera turns away
  EXPECT_EQ(Step(), Events{"invisible"});
}

TEST_F(Visibility, MovingAParentOrChangingTheMeshMovesTheBounds) {
  GameObject* cart = engine.CreateObject("Cart");
  thing->GetTransform().SetParent(&cart->GetTransform(), false);
  thing->GetTransform().SetLocalPosition(Vec3(0, 0, 10));
  EXPECT_EQ(Step(), Events{"visible"});
  cart->GetTransform().SetPosition(Vec3(0, 0, -30));  // carries the thing behind the camera
  EXPECT_EQ(Step(), Events{"invisible"});
  cart->GetTransform().SetPosition(Vec3(0, 0, 0));
  EXPECT_EQ(Step(), Events{"visible"});

  // Off to the side, a 10 m plane still reaches into the view where a 1 m box does not.
  thing->GetTransform().SetLocalPosition(Vec3(12, 0, 10));
  EXPECT_EQ(Step(), Events{"invisible"});
  renderer->SetPrimitive(PrimitiveType::Plane);
  EXPECT_EQ(Step(), Events{"visible"});
}

TEST_F(Visibility, DisabledRenderersAndCamerasHideButDisabledWatchersStillHear) {
  Step();
  watcher->SetEnabled(false);  // a disabled component still gets visibility hooks
  renderer->SetEnabled(false);
  EXPECT_EQ(Step(), Events{"invisible"});
  renderer->SetEnabled(true);
  EXPECT_EQ(Step(), Events{"visible"});
  cameraObject->SetActive(false);
  EXPECT_EQ(Step(), Events{"invisible"});
  cameraObject->SetActive(true);
  EXPECT_EQ(Step(), Events{"visible"});
  thing->SetActive(false);
  EXPECT_EQ(Step(), Events{});  // inactive objects hear nothing...
  EXPECT_FALSE(renderer->IsVisible());
  thing->SetActive(true);
  EXPECT_EQ(Step(), Events{"visible"});  // ...and become visible again once back
}

TEST_F(Visibility, AnyOfSeveralCamerasAndTheCullingMask) {
  Step();
  GameObject* back = engine.CreateObject("BackCamera");
  back->GetTransform().SetEulerAngles(Vec3(0, 180, 0));
  back->AddComponent<Camera>();
  thing->GetTransform().SetPosition(Vec3(0, 0, -10));
  EXPECT_EQ(Step(), Events{});  // the second camera sees it now
  EXPECT_TRUE(renderer->IsVisible());
  thing->SetLayer(5);
  back->GetComponent<Camera>()->cullingMask = ~(1 << 5);
  EXPECT_EQ(Step(), Events{"invisible"});
}

TEST_F(Visibility, AHookMayDestroyTheObject) {
  struct Destroyer : Component {
    void OnBecameVisible() override { GetEngine().Destroy(&GetGameObject()); }
  };
  GameObject* other = engine.CreateObject("Other");
  other->GetTransform().SetPosition(Vec3(0, 0, 5));
  other->AddComponent<MeshRenderer>();
  other->AddComponent<Destroyer>();
  Handle<GameObject> handle(other);
  EXPECT_EQ(Step(2), Events{"visible"});  // the fixture's object is told as usual
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace pt
