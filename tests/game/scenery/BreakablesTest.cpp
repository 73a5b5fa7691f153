/*
 * Checks that breakable crates and walls break on a hard enough impact, are counted by the manager
 * and can be made whole again. The fixture lays the ground and creates a manager; Crate and Throw
 * then set up collisions that the physics resolves over the following frames. Breaking swaps the
 * active object from `intact` to `pieces`, and ResetAll swaps it back. The last test loads the
 * demo scene and works with the manager found there instead of the fixture's.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Draw2D.h"
#include "game/scenery/PlayerDemoBreakable.h"
#include "game/scenery/Projectile.h"
#include "packages/breakables/Breakable.h"
#include "packages/breakables/BreakableManager.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;

class BreakablesTest : public ::testing::Test {
 protected:
  // The ground box is 1 high and centred at -0.5, which puts its top at y = 0, where the crates
  // stand.
  void SetUp() override {
    pt::GameObject* ground = engine.CreateObject("Ground");
    ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<pt::BoxCollider>()->size = Vec3(100, 1, 100);
    manager = engine.CreateObject("Breakables")->AddComponent<pt::BreakableManager>();
  }
  // The crate is parented to the manager's object. Callers run a frame before they throw at it or
  // break it.
  pt::Breakable* Crate(const Vec3& at) {
    pt::GameObject* o =
        engine.Instantiate("Scenery/Crate", at, pt::Quat(1, 0, 0, 0), &manager->GetTransform());
    return o->GetComponent<pt::Breakable>();
  }
  // A ball thrown north at `speed`.
  void Throw(const Vec3& from, float speed) {
    pt::GameObject* ball = engine.CreateObject("Ball");
    ball->GetTransform().SetPosition(from);
    ball->AddComponent<pt::SphereCollider>()->radius = 0.15f;
    auto* body = ball->AddComponent<pt::Rigidbody>();
    // With gravity a ball starting at 0.5 would drop its 0.35 of clearance in about 0.27 s, and
    // the slow one would have come only half a metre by then.
    body->useGravity = false;
    body->SetVelocity(Vec3(0, 0, speed));  // north, at the crate in front
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
  pt::BreakableManager* manager = nullptr;
};

TEST_F(BreakablesTest, AHardImpactBreaksASoftOneDoesNot) {
  pt::Breakable* soft = Crate(Vec3(0, 0, 0));
  pt::Breakable* hard = Crate(Vec3(10, 0, 0));
  engine.Frame();
  Throw(Vec3(0, 0.5f, -3), 2.0f);  // below the strength of 3
  Throw(Vec3(10, 0.5f, -3), 8.0f);
  // At 30 frames a second this is 1.5 s, in which the slow ball covers up to 3 units, the distance
  // to its crate. Far fewer frames would let the soft case pass without any contact.
  engine.RunFrames(45);
  EXPECT_FALSE(soft->broken);
  EXPECT_TRUE(soft->intact->ActiveSelf());
  EXPECT_TRUE(hard->broken);
  EXPECT_FALSE(hard->intact->ActiveSelf());
  EXPECT_TRUE(hard->pieces->ActiveSelf());
  EXPECT_EQ(manager->brokenCount, 1);
  // Pushed away from the hit, which came from the south.
  float north = 0;
  // Single pieces may fly any way, so only the sum of their northward speeds is tested.
  for (pt::Transform* p : hard->pieces->GetTransform().Children())
    north += p->GetGameObject().GetComponent<pt::Rigidbody>()->Velocity().z;
  EXPECT_GT(north, 0.0f);
}

TEST_F(BreakablesTest, ResetAllMakesEverythingWholeWhereItWas) {
  pt::Breakable* a = Crate(Vec3(0, 0, 0));
  pt::Breakable* b = Crate(Vec3(3, 0, 0));
  engine.Frame();
  // Taken while the crate is still whole, as the place the piece has to return to.
  const Vec3 first = a->pieces->GetTransform().GetChild(0)->Position();
  a->Break();
  b->Break();
  engine.RunFrames(30);
  EXPECT_EQ(manager->brokenCount, 2);
  // Without proof that the piece has moved, finding it in its old place after the reset would mean
  // nothing.
  EXPECT_GT(glm::distance(a->pieces->GetTransform().GetChild(0)->Position(), first), 0.05f);
  manager->ResetAll();
  EXPECT_EQ(manager->brokenCount, 0);
  for (pt::Breakable* c : {a, b}) {
    EXPECT_FALSE(c->broken);
    EXPECT_TRUE(c->intact->ActiveSelf());
    EXPECT_FALSE(c->pieces->ActiveSelf());
  }
  EXPECT_NEAR(glm::distance(a->pieces->GetTransform().GetChild(0)->Position(), first), 0.0f, 1e-4f);
  // Whole again, it breaks again.
  a->Break();
  EXPECT_TRUE(a->broken);
}

TEST_F(BreakablesTest, TheShooterFiresResetsAndDrawsItsCrosshair) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("BreakablesDemo"));
  engine.RunFrames(2);
  auto* shooter = engine.FindObjectOfType<PlayerDemoBreakable>();
  ASSERT_TRUE(shooter && shooter->crosshair);
  pt::Input& in = engine.GetService<pt::Input>();
  in.SetKey(pt::Key::LeftCtrl, true);
  engine.Frame();
  in.SetKey(pt::Key::LeftCtrl, false);
  engine.Frame();
  auto shots = engine.FindObjectsOfType<Projectile>();
  ASSERT_EQ(shots.size(), 1u);
  const Vec3 v = shots[0]->GetComponent<pt::Rigidbody>()->Velocity();
  // Projecting on the shooter's forward axis makes the check independent of the way it faces in
  // the scene.
  EXPECT_GT(glm::dot(v, shooter->GetTransform().Forward()), 10.0f);

  // The shot flies into the wall ahead and breaks it; R mends it.
  engine.RunFrames(40);
  auto* manager = engine.FindObjectOfType<pt::BreakableManager>();
  EXPECT_GE(manager->brokenCount, 1);
  in.SetKey(pt::Key::R, true);
  engine.Frame();
  in.SetKey(pt::Key::R, false);
  EXPECT_EQ(manager->brokenCount, 0);

  // The crosshair: 50 x 50 pixels in the middle of the screen, drawn every frame.
  engine.Frame();
  bool drawn = false;
  for (const pt::Draw2DItem& item : engine.GetService<pt::Draw2D>().LastFrame())
    if (item.kind == pt::Draw2DItem::Kind::Picture && item.box.w == 50 && item.box.h == 50 &&
        item.box.x == 640 - 25 && item.box.y == 360 - 25)
      drawn = true;
  EXPECT_TRUE(drawn);

  // The shot is gone a little over five seconds after it was fired.
  engine.RunFrames(110);
  // Counted from the frame that fired, 1 + 40 + 1 + 1 + 110 = 153 frames have passed, or 5.1 s.
  EXPECT_EQ(engine.FindObjectsOfType<Projectile>().size(), 0u);

  // Without a manager, R is ignored.
  in.SetKey(pt::Key::R, false);
  engine.Frame();
  auto* wall = engine.FindObject("Breakables/BrickWall")->GetComponent<pt::Breakable>();
  wall->Break();
  // The wall is broken before the reference is emptied, so a reset that still got through would
  // show as a whole wall.
  shooter->managerObject.Reset();
  in.SetKey(pt::Key::R, true);
  engine.Frame();
  EXPECT_TRUE(wall->broken);
}

}  // namespace
