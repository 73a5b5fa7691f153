#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "game/scenery/vSimpleDoor.h"
#include "game/state/PlayerPrefsKey.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;

// A door at the origin facing +z, its leaf on the child "Hinge"; visitors are colliders whose
// contact steps the tests deliver by hand.
class DoorTest : public ::testing::Test {
 protected:
  DoorTest() {
    pt::GameObject* o = engine.CreateObject("Door");
    pt::GameObject* hinge = engine.CreateObject("Hinge", &o->GetTransform());
    leaf = engine.CreateObject("Leaf", &hinge->GetTransform());
    obstacle = leaf->AddComponent<pt::NavMeshObstacle>();
    door = o->AddComponent<vSimpleDoor>();
    door->pivot = &hinge->GetTransform();
    door->onOpen.AddListener([this] { ++opened; });
    door->onClose.AddListener([this] { ++closed; });
    engine.Frame();
  }
  ~DoorTest() override { PlayerPrefsKey::ResetRunTimeFields(); }
  pt::BoxCollider* Visitor(float degrees, const char* tag = "Player") {
    pt::GameObject* o = engine.CreateObject("Visitor");
    o->SetTag(tag);
    const float r = degrees * pt::math::kDeg2Rad;
    o->GetTransform().SetPosition(Vec3(2 * std::sin(r), 0, 2 * std::cos(r)));
    return o->AddComponent<pt::BoxCollider>();
  }
  // One contact step a frame while the door is not yet open, as a visitor standing there gives.
  void StayUntilOpen(pt::Collider& visitor, int maxFrames = 60) {
    for (int i = 0; i < maxFrames && !door->isOpen; ++i) {
      door->OnTriggerStay(visitor);
      engine.Frame();
    }
    // Every step started another opening; the later ones finish a frame after the first.
    engine.Frame();
  }
  float Angle() const { return door->currentAngle.y; }

  pt::Engine engine{pt::test::HeadlessConfig()};
  vSimpleDoor* door = nullptr;
  pt::GameObject* leaf = nullptr;
  pt::NavMeshObstacle* obstacle = nullptr;
  int opened = 0, closed = 0;
};

TEST_F(DoorTest, SwingsAwayFromTheVisitorAndNeverForOneBesideIt) {
  EXPECT_TRUE(obstacle->carving);
  EXPECT_EQ(door->navMeshObstacle.Get(), obstacle);
  struct Case {
    float degrees;
    float endAngle;  // 0: does not open
  };
  for (const Case& c : {Case{0, 90}, Case{59.9f, 90}, Case{60.01f, 0}, Case{90, 0}, Case{119.99f, 0},
                        Case{120, -90}, Case{180, -90}}) {
    door->currentAngle = Vec3(0);
    door->isOpen = false;
    door->invertAngle = false;
    pt::BoxCollider* v = Visitor(c.degrees);
    StayUntilOpen(*v);
    EXPECT_NEAR(Angle(), c.endAngle, 1e-4f) << c.degrees;
    EXPECT_EQ(door->isOpen, c.endAngle != 0) << c.degrees;
    EXPECT_EQ(door->canOpen, c.endAngle != 0) << c.degrees;
    EXPECT_NEAR(door->forwardDotVelocity, c.degrees, 0.01f) << c.degrees;
    if (c.endAngle != 0) {
      EXPECT_NEAR(door->pivot->LocalEulerAngles().y, std::fmod(c.endAngle + 360, 360), 1e-2f);
    }
    engine.Destroy(&v->GetGameObject());
  }
  EXPECT_GE(opened, 4);  // each opening routine tells it
}

TEST_F(DoorTest, FarOpenAndTurningItKeepsItsDirection) {
  struct Case {
    float at;
    bool flips;
  };
  for (const Case& c : {Case{45, false}, Case{30, false}, Case{20, true}}) {
    door->currentAngle = Vec3(0, c.at, 0);
    door->isInTransition = true;
    door->invertAngle = false;
    door->isOpen = false;
    pt::BoxCollider* behind = Visitor(180);
    door->OnTriggerStay(*behind);
    EXPECT_EQ(door->invertAngle, c.flips) << c.at;
    door->StopAllCoroutines();
    engine.Destroy(&behind->GetGameObject());
  }
}

TEST_F(DoorTest, ShutsAfterTheWaitAndAVisitorStoppingTheClosingReopensIt) {
  pt::BoxCollider* dog = Visitor(0);
  StayUntilOpen(*dog);
  ASSERT_TRUE(door->isOpen);
  door->OnTriggerExit(*dog);
  // Coming back during the wait changes nothing: the closing starts anyway.
  engine.RunFrames(10);
  door->OnTriggerStay(*dog);
  engine.RunFrames(15);
  EXPECT_EQ(Angle(), 90.0f);
  EXPECT_FALSE(door->isInTransition);
  engine.RunFrames(8);  // past the second's wait: closing
  EXPECT_TRUE(door->isInTransition);
  EXPECT_TRUE(door->isOpen);
  const float part = Angle();
  EXPECT_LT(part, 90.0f);
  EXPECT_GT(part, 0.0f);

  // The visitor in the doorway stops the closing where it is; the next step opens it again.
  door->OnTriggerStay(*dog);
  EXPECT_TRUE(door->stop);
  EXPECT_FALSE(door->isOpen);
  engine.Frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(door->stop);
  EXPECT_TRUE(door->isInTransition);  // left set by the interruption
  EXPECT_NEAR(Angle(), part, 1e-4f);
  StayUntilOpen(*dog);
  EXPECT_TRUE(door->isOpen);
  EXPECT_EQ(Angle(), 90.0f);

  // Left alone it shuts completely.
  door->OnTriggerExit(*dog);
  engine.RunFrames(60);
  EXPECT_EQ(Angle(), 0.0f);
  EXPECT_FALSE(door->isOpen);
  EXPECT_FALSE(door->isInTransition);
  EXPECT_EQ(closed, 2);
}

TEST_F(DoorTest, OtherTagsAndADoorWithoutPivotDoNothing) {
  pt::BoxCollider* cat = Visitor(0, "Untagged");
  StayUntilOpen(*cat, 20);
  EXPECT_EQ(Angle(), 0.0f);
  EXPECT_FALSE(door->isOpen);

  // A closing under way is not stopped by them either.
  pt::BoxCollider* dog = Visitor(0);
  StayUntilOpen(*dog);
  door->OnTriggerExit(*dog);
  engine.RunFrames(34);
  ASSERT_TRUE(door->isInTransition);
  door->OnTriggerStay(*cat);
  EXPECT_FALSE(door->stop);

  pt::GameObject* o = engine.CreateObject("Broken");
  auto* bare = o->AddComponent<vSimpleDoor>();
  engine.Frame();
  EXPECT_FALSE(bare->IsEnabled());
  bare->OnTriggerStay(*dog);
  bare->Open();
  engine.RunFrames(30);
  EXPECT_EQ(bare->currentAngle.y, 0.0f);
  EXPECT_FALSE(bare->isInTransition);
}

TEST_F(DoorTest, LoadPreviousSceneGoesBackOnlyWhenThereIsOne) {
  PlayerPrefsKey::_previousScene.clear();
  PlayerPrefsKey::_sceneToLoad = "GameScene";
  door->LoadPreviousScene();
  EXPECT_FALSE(engine.Scenes().HasPending());
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "GameScene");

  PlayerPrefsKey::_previousScene = "Town";
  door->LoadPreviousScene();
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Town");
  EXPECT_TRUE(engine.Scenes().HasPending());
  engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LoadScreen");
}

}  // namespace
