#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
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

TEST_F(Visibility, ALayerChangeAloneMovesItOutOfAMaskedView) {
  Step();
  cameraObject->GetComponent<Camera>()->cullingMask = ~(1 << 5);
  EXPECT_EQ(Step(), Events{});
  thing->SetLayer(5);  // nothing moves; the layer alone hides it
  EXPECT_EQ(Step(), Events{"invisible"});
  thing->SetLayer(0);
  EXPECT_EQ(Step(), Events{"visible"});
}

TEST_F(Visibility, OffAndOnWithinOneFrameIsNoChangeAndDestroyedRenderersAreNotTold) {
  Step();
  renderer->SetEnabled(false);
  renderer->SetEnabled(true);
  thing->SetActive(false);
  thing->SetActive(true);
  EXPECT_EQ(Step(), Events{});
  EXPECT_TRUE(renderer->IsVisible());
  // Hidden and destroyed in the same frame: its memory goes, nobody hears of it, nothing breaks.
  renderer->SetEnabled(false);
  engine.Destroy(renderer);
  EXPECT_EQ(Step(2), Events{});
  EXPECT_EQ(engine.GetService<RenderSystem>().LiveRendererCount(), 0u);
  // A new renderer on the same object is seen afresh.
  renderer = thing->AddComponent<MeshRenderer>();
  EXPECT_EQ(Step(), Events{"visible"});
}

// Many renderers spread over a wide area, some wide, some moving between grid columns, cameras
// flying about or standing still, things switched off and on and destroyed: each frame the
// renderers' visible flags equal a plain test of every live renderer against every camera, and each
// object heard exactly one hook per change.
TEST(VisibilityGrid, AgreesWithTestingEveryRendererAgainstEveryCamera) {
  Engine engine{test::HeadlessConfig()};
  struct Counter : Component {
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
  };
  Random random(7);
  std::vector<GameObject*> cameras;
  for (int i = 0; i < 2; ++i) {
    GameObject* c = engine.CreateObject("Camera" + std::to_string(i));
    auto* cam = c->AddComponent<Camera>();
    cam->farClipPlane = 120;
    cam->cullingMask = i == 0 ? -1 : ~(1 << 3);
    cameras.push_back(c);
  }
  struct Thing {
    Handle<GameObject> object;
    MeshRenderer* renderer;
    Counter* counter;
    bool wasVisible = false;
  };
  std::vector<Thing> things;
  for (int i = 0; i < 600; ++i) {
    GameObject* o = engine.CreateObject("Prop");
    o->GetTransform().SetPosition(Vec3(random.Range(-300.0f, 300.0f), random.Range(-5.0f, 20.0f),
                                       random.Range(-300.0f, 300.0f)));
    // One in twenty is wider than a grid column.
    float size = i % 20 == 0 ? random.Range(60.0f, 200.0f) : random.Range(0.2f, 6.0f);
    o->GetTransform().SetLocalScale(Vec3(size, 1, random.Range(0.2f, 6.0f)));
    if (i % 7 == 0) o->SetLayer(3);
    things.push_back({o, o->AddComponent<MeshRenderer>(), o->AddComponent<Counter>()});
  }
  auto& render = engine.GetService<RenderSystem>();
  for (int frame = 0; frame < 60; ++frame) {
    // The cameras stand still for some frames while things move (a pass then looks only at
    // what moved or came).
    for (GameObject* c : cameras) {
      if (frame % 3 == 2) break;
      c->GetTransform().SetPosition(Vec3(random.Range(-200.0f, 200.0f), random.Range(0.0f, 30.0f),
                                         random.Range(-200.0f, 200.0f)));
      c->GetTransform().SetEulerAngles(
          Vec3(random.Range(-20.0f, 40.0f), random.Range(0.0f, 360.0f), 0));
    }
    for (int k = 0; k < 40; ++k) {
      Thing& t = things[static_cast<size_t>(random.Range(0, static_cast<int>(things.size())))];
      if (!t.object) continue;
      switch (random.Range(0, 6)) {
        case 0:
          t.renderer->SetEnabled(!t.renderer->IsEnabled());
          break;
        case 1:
          t.object->SetActive(!t.object->ActiveSelf());
          break;
        case 2:
          t.object->SetLayer(t.object->Layer() == 3 ? 0 : 3);
          break;
        case 3:
          engine.Destroy(t.object.Get());
          break;
        default:  // a long hop, often into another column
          t.object->GetTransform().Translate(
              Vec3(random.Range(-60.0f, 60.0f), 0, random.Range(-60.0f, 60.0f)), Space::World);
      }
    }
    engine.Frame();
    for (Thing& t : things) {
      if (!t.object) continue;
      bool expected = false;
      if (t.renderer->IsActiveAndEnabled())
        for (GameObject* c : cameras) {
          auto* cam = c->GetComponent<Camera>();
          bool inMask = cam->cullingMask & (1 << t.object->Layer());
          if (c->ActiveInHierarchy() && inMask &&
              cam->ViewFrustum().Intersects(t.renderer->WorldBounds()))
            expected = true;
        }
      ASSERT_EQ(t.renderer->IsVisible(), expected) << "frame " << frame;
      // Switched-off objects hear nothing; whatever they heard alternates with the truth.
      if (t.object->ActiveInHierarchy()) {
        int heard = t.counter->shown - t.counter->hidden;
        if (t.wasVisible != expected) {
          ASSERT_EQ(heard, expected ? 1 : -1) << "frame " << frame;
        } else {
          ASSERT_EQ(heard, 0) << "frame " << frame;
        }
        t.wasVisible = expected;
      } else {
        t.wasVisible = false;
      }
      t.counter->shown = t.counter->hidden = 0;
    }
  }
  EXPECT_GT(render.VisibleRendererCount(), 0u);
}

// The renderer, camera and light registries are read only by some passes (the grid does the
// culling), so they must let go of what was destroyed on their own: scene after scene of
// renderers would otherwise keep every one's life token and handle.
TEST(RenderRegistry, LetsGoOfDestroyedRenderersAndCamerasWithoutBeingRead) {
  Engine engine{test::HeadlessConfig()};
  std::vector<std::weak_ptr<LifeToken>> gone;
  for (int round = 0; round < 40; ++round) {
    GameObject* g = engine.CreateObject("Gone");
    gone.push_back(g->AddComponent<MeshRenderer>()->Life());
    gone.push_back(g->AddComponent<Camera>()->Life());
    engine.Destroy(g);
    engine.Frame();
  }
  size_t kept = 0;
  for (const auto& token : gone) kept += !token.expired();
  // A few may wait for the next time the list fills up.
  EXPECT_LE(kept, 16u * 2);
  EXPECT_TRUE(gone.front().expired());
}

}  // namespace
}  // namespace pt
