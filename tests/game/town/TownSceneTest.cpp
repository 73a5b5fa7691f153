#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/player/OutDoorLoadDogs.h"
#include "game/player/PlayerMoveController.h"
#include "packages/ambience/AmbienceSequencer.h"
#include "packages/ambience/AmbienceZone.h"
#include "packages/camera_rig/CameraBrain.h"
#include "packages/camera_rig/StateDrivenCamera.h"
#include "packages/camera_rig/VirtualCamera.h"
#include "packages/input_device/InputDevice.h"
#include "packages/nav_markers/OnScreenNavigator.h"
#include "packages/sky/SkySystem.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Collider;
using pt::GameObject;
using pt::LayerMask;
using pt::RaycastHit;
using pt::Vec3;
namespace Physics = pt::Physics;

constexpr uint32_t kGround = 1;  // layer 0: what the dog's ground checks and ray casts see

class TownSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.Frame();
  }

  // The object at `path`, active or not.
  GameObject* Find(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return o;
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
  }

  // The ground straight below (x, z), on layer 0.
  bool GroundBelow(float x, float z, RaycastHit& hit) {
    return Physics::Raycast(Vec3(x, 60, z), Vec3(0, -1, 0), &hit, 200, kGround,
                            pt::QueryTriggerInteraction::Ignore);
  }

  // Everything but the dog itself.
  uint32_t AllButTheDog() const { return ~(1u << LayerMask::NameToLayer("Player")); }

  pt::test::LogCapture log;
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(TownSceneTest, LoadsWithoutErrorsOrWarnings) {
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Town");
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // Content problems name their file.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("Town.json"), std::string::npos) << line;
    EXPECT_EQ(line.find("Town/"), std::string::npos) << line;
  }
}

TEST_F(TownSceneTest, SpawnFacesThirtyMetresOfOpenFlatGroundAtTheCentreSquare) {
  GameObject* spawn = Find("Spawn");
  ASSERT_NE(spawn, nullptr);
  Vec3 at = spawn->GetTransform().Position();
  EXPECT_LT(std::hypot(at.x, at.z), 3.0f);  // the middle of the town
  Vec3 ahead = spawn->GetTransform().Forward();
  EXPECT_NEAR(ahead.x, 1.0f, 1e-4f);  // east, down the main street
  EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);

  for (float d = 0; d <= 30; d += 1.5f) {
    Vec3 p = at + ahead * d;
    RaycastHit hit;
    ASSERT_TRUE(GroundBelow(p.x, p.z, hit)) << d;
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << d;
    EXPECT_GT(hit.normal.y, 0.999f) << d;
  }
  // Nothing stands in a lane 2.4 m wide and tall from the spawn to 30 m ahead.
  const Vec3 lift(0, 1.3f, 0);
  EXPECT_TRUE(
      Physics::OverlapCapsule(at + lift, at + ahead * 30.0f + lift, 1.2f, AllButTheDog()).empty());
}

TEST_F(TownSceneTest, GroundUnderTheSpawnIsOnLayerZero) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), &hit, 20, AllButTheDog()));
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->GetGameObject().Layer(), 0);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
}

TEST_F(TownSceneTest, PondIsAWaterTriggerOverItsDeepBed) {
  GameObject* zone = Find("Park/Pond/SwimZone");
  ASSERT_NE(zone, nullptr);
  const int water = LayerMask::NameToLayer("Water");
  ASSERT_GE(water, 0);
  EXPECT_EQ(zone->Layer(), water);
  auto* trigger = zone->GetComponent<pt::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger);

  const Vec3 centre = zone->GetTransform().Position();
  const uint32_t waterMask = 1u << water;
  GameObject* surface = Find("Park/Pond/Surface");
  ASSERT_NE(surface, nullptr);
  const float level = surface->GetTransform().Position().y;
  // Over the deep part the bed lies well below the surface and a dog standing on it is in the
  // trigger; on the lawn beside the pond it is not.
  for (Vec3 offset : {Vec3(0), Vec3(6, 0, 6), Vec3(-7, 0, 2), Vec3(3, 0, -8)}) {
    RaycastHit bed;
    ASSERT_TRUE(GroundBelow(centre.x + offset.x, centre.z + offset.z, bed));
    EXPECT_LT(bed.point.y, level - 0.3f);
    Vec3 feet = bed.point + Vec3(0, 0.35f, 0);
    EXPECT_EQ(Physics::OverlapCapsule(feet, feet + Vec3(0, 0.6f, 0), 0.35f, waterMask,
                                      pt::QueryTriggerInteraction::Collide)
                  .size(),
              1u);
  }
  RaycastHit lawn;
  ASSERT_TRUE(GroundBelow(centre.x + 22, centre.z, lawn));
  EXPECT_GT(lawn.point.y, level);
  Vec3 feet = lawn.point + Vec3(0, 0.35f, 0);
  EXPECT_TRUE(Physics::OverlapCapsule(feet, feet + Vec3(0, 0.6f, 0), 0.35f, waterMask,
                                      pt::QueryTriggerInteraction::Collide)
                  .empty());
}

TEST_F(TownSceneTest, RampClimbsAtTwentyDegreesOntoItsDeck) {
  GameObject* board = Find("Woods/Ramp/Board");
  GameObject* deck = Find("Woods/Ramp/Deck");
  ASSERT_NE(board, nullptr);
  ASSERT_NE(deck, nullptr);
  for (float along : {-2.5f, 0.0f, 2.5f}) {
    Vec3 p = board->GetTransform().TransformPoint(Vec3(0, 0, along / 8.0f));
    RaycastHit hit;
    ASSERT_TRUE(GroundBelow(p.x, p.z, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), board);
    float tilt = std::acos(std::min(1.0f, hit.normal.y)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(tilt, 20.0f, 0.05f) << along;
  }
  // The board's top end meets the deck's top.
  Vec3 top = board->GetTransform().TransformPoint(Vec3(0, 0.5f, 0.5f));
  RaycastHit onDeck;
  Vec3 d = deck->GetTransform().Position();
  ASSERT_TRUE(GroundBelow(d.x, d.z, onDeck));
  EXPECT_NEAR(onDeck.point.y, top.y, 0.02f);
}

// A ball flung at the edge in every direction, over the ground or under it, stays in the town
// and above its floor.
TEST_F(TownSceneTest, NothingLeavesTheTownOrFallsOutOfTheWorld) {
  struct Launch {
    Vec3 from;  // y: height above the ground
    Vec3 velocity;
  };
  const std::vector<Launch> launches = {
      // Far faster than a running dog, with a jump on top.
      {{90, 3, 0}, {25, 8, 0}},
      {{-90, 3, 5}, {-25, 8, 0}},
      {{0, 3, 90}, {0, 8, 25}},
      {{10, 3, -90}, {0, 8, -25}},
      {{85, 3, 85}, {18, 8, 18}},
      {{-85, 3, -85}, {-18, 8, -18}},
      {{-64, 4, 64}, {0, -30, 0}},  // into the pond from above
      // Under the ground, on the safety floor: the walls reach down past it.
      {{95, -2.5f, 0}, {25, 0, 0}},
      {{0, -2.5f, -95}, {0, 0, -25}},
  };
  std::vector<pt::Rigidbody*> bodies;
  for (const Launch& l : launches) {
    GameObject* ball = engine.CreateObject("Ball");
    RaycastHit ground;
    ASSERT_TRUE(GroundBelow(l.from.x, l.from.z, ground));
    ball->GetTransform().SetPosition(ground.point + Vec3(0, l.from.y, 0));
    ball->AddComponent<pt::SphereCollider>()->radius = 0.4f;
    auto* body = ball->AddComponent<pt::Rigidbody>();
    body->SetVelocity(l.velocity);
    bodies.push_back(body);
  }
  engine.RunFrames(150);
  for (size_t i = 0; i < bodies.size(); ++i) {
    Vec3 p = bodies[i]->GetTransform().Position();
    EXPECT_LT(std::abs(p.x), 116.0f) << i;
    EXPECT_LT(std::abs(p.z), 116.0f) << i;
    EXPECT_GT(p.y, launches[i].from.y < 0 ? -3.5f : -1.5f) << i;
  }
}

TEST_F(TownSceneTest, NormalAndSmallCameraRigsWaitForTheDog) {
  GameObject* main = Find("Main Camera");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Tag(), "MainCamera");
  EXPECT_NE(main->GetComponent<pt::Camera>(), nullptr);
  EXPECT_NE(main->GetComponent<pt::CameraBrain>(), nullptr);

  struct Rig {
    const char* path;
    bool active;
  };
  for (Rig r : {Rig{"CameraDriven", true}, Rig{"CameraDrivenSmall", false}}) {
    GameObject* o = Find(r.path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ActiveSelf(), r.active) << r.path;
    auto* rig = o->GetComponent<pt::StateDrivenCamera>();
    ASSERT_NE(rig, nullptr) << r.path;
    EXPECT_GE(rig->ChildCameras().size(), 2u) << r.path;
    for (const auto& row : rig->m_Instructions) {
      ASSERT_NE(row.m_VirtualCamera.Get(), nullptr) << r.path << " " << row.m_State;
      EXPECT_EQ(row.m_VirtualCamera.Get()->ParentRig(), rig) << row.m_State;
    }
  }
}

TEST_F(TownSceneTest, SpawnerBuildsTheDogAtTheSpawnAndHandsItToTheNormalRig) {
  GameObject* spawn = Find("Spawn");
  GameObject* normal = Find("CameraDriven");
  GameObject* small = Find("CameraDrivenSmall");
  GameObject* main = Find("Main Camera");
  ASSERT_TRUE(spawn && normal && small && main);
  auto* spawner = spawn->GetComponent<OutDoorLoadDogs>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->playerParent.Get(), &spawn->GetTransform());
  EXPECT_EQ(spawner->cameraDriven.Get(), normal->GetComponent<pt::StateDrivenCamera>());
  EXPECT_EQ(spawner->cameraDrivenSmall.Get(), small->GetComponent<pt::StateDrivenCamera>());
  EXPECT_EQ(spawner->playerCamera.Get(), main->GetComponent<pt::Camera>());

  GameObject* dog = spawner->player.Get();
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(dog->GetTransform().Parent(), &spawn->GetTransform());
  auto* rig = normal->GetComponent<pt::StateDrivenCamera>();
  EXPECT_EQ(rig->GetFollow(), &dog->GetTransform());
  // A second later the dog stands on the compass rose and the camera looks at it from behind
  // and above.
  engine.RunFrames(30);
  Vec3 at = dog->GetTransform().Position();
  EXPECT_LT(std::hypot(at.x, at.z), 0.5f);
  EXPECT_NEAR(at.y, 0.0f, 0.15f);
  Vec3 eye = main->GetTransform().Position();
  EXPECT_LT(eye.x, at.x - 3.0f);
  EXPECT_GT(eye.y, at.y + 1.5f);
}

// The sky, the ambience and the navigator are told about the dog and the main camera.
TEST_F(TownSceneTest, SpawnerHandsTheDogToTheSkyTheAmbienceAndTheNavigator) {
  auto* spawner = Find("Spawn")->GetComponent<OutDoorLoadDogs>();
  GameObject* dog = spawner->player.Get();
  ASSERT_NE(dog, nullptr);
  auto* sky = Find("Environment")->GetComponent<pt::SkySystem>();
  auto* am = Find("Ambience")->GetComponent<pt::AmbienceSequencer>();
  ASSERT_TRUE(sky && am);
  EXPECT_EQ(spawner->caelorMgr.Get(), sky);
  EXPECT_EQ(spawner->am.Get(), am);
  EXPECT_EQ(sky->player.Get(), dog);
  EXPECT_EQ(am->player.Get(), dog);
  auto* navigator = dog->GetComponent<pt::OnScreenNavigator>();
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->playerCamera.Get(), Find("Main Camera")->GetComponent<pt::Camera>());
  EXPECT_EQ(sky->GetHour(), 9);
  engine.RunFrames(3);
  EXPECT_EQ(am->currentZone, "CentreSquare");
  EXPECT_GT(am->LayerLevel("Ambience/Fountain"), 0.0f);
  // Every zone of the town has its sound box, in order.
  std::vector<std::string> zones;
  for (pt::Transform* t : Find("Ambience")->GetTransform().Children())
    if (t->GetGameObject().GetComponent<pt::AmbienceZone>())
      zones.push_back(t->GetGameObject().Name());
  EXPECT_EQ(zones, (std::vector<std::string>{"CentreSquare", "MainStreet", "Park", "Home",
                                             "Fairground", "Woods"}));
  struct Spot {
    Vec3 at;
    const char* zone;
  };
  for (const Spot& s : std::vector<Spot>{{{60, 0, 0}, "MainStreet"},
                                         {{-64, 0, 50}, "Park"},
                                         {{56, 0, 55}, "Home"},
                                         {{60, 0, -60}, "Fairground"},
                                         {{-80, 0, -80}, "Woods"}})
    EXPECT_EQ(am->ZoneAt(s.at) ? am->ZoneAt(s.at)->GetGameObject().Name() : "", s.zone);
}

// The dog swims once it is in the pond's deep water and stops when it is back on the lawn.
TEST_F(TownSceneTest, DogSwimsInThePondAndWalksOutOfIt) {
  auto* dog = engine.FindObjectOfType<PlayerMoveController>();
  GameObject* zone = Find("Park/Pond/SwimZone");
  ASSERT_TRUE(dog && zone);
  const Vec3 pond = zone->GetTransform().Position();
  struct Step {
    Vec3 to;
    bool swimming;
  };
  for (Step step : {Step{pond + Vec3(0, 1, 0), true}, Step{pond + Vec3(4, 1, -3), true},
                    Step{pond + Vec3(24, 1, 0), false}}) {
    RaycastHit ground;
    ASSERT_TRUE(GroundBelow(step.to.x, step.to.z, ground));
    dog->GetTransform().SetPosition(ground.point + Vec3(0, 0.05f, 0));
    engine.RunFrames(10);
    EXPECT_EQ(dog->isSwim, step.swimming) << step.to.x << " " << step.to.z;
  }
}

// Later content finds its places by these paths.
TEST_F(TownSceneTest, EveryZoneKeepsItsSpotsForLaterContent) {
  for (const char* path :
       {"CentreSquare/Fountain",      "CentreSquare/Mailbox",       "CentreSquare/QuestGiver",
        "CentreSquare/Spots/Pigeons", "MainStreet/Spots/DriveCar",  "MainStreet/Spots/ParkedCar0",
        "MainStreet/Spots/Hydrant0",  "MainStreet/VegetableStall",  "Park/Spots/Boat",
        "Park/Spots/FrisbeeLawn",     "Park/Spots/BallHoop",        "Park/Spots/Shower",
        "Home/Home/RoomFloor",        "Home/Spots/FoodBowl",        "Home/Spots/Bed",
        "Home/Spots/TennisBall",      "Home/Spots/PitchingMachine", "Fairground/Carousel",
        "Fairground/Spots/Portal",    "Woods/Spots/AnimalSpawner0", "Woods/Spots/Sled"}) {
    GameObject* o = Find(path);
    if (!o) continue;
    Vec3 p = o->GetTransform().Position();
    EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 100.0f) << path;
    // Spots on land sit on the ground.
    const std::string name(path);
    RaycastHit hit;
    // (The hoop court's net roofs its spot over.)
    if (name.find("Spots") != std::string::npos && name.find("Boat") == std::string::npos &&
        name.find("BallHoop") == std::string::npos) {
      ASSERT_TRUE(GroundBelow(p.x, p.z, hit)) << path;
      EXPECT_NEAR(hit.point.y, p.y, 0.2f) << path;
    }
  }
}

}  // namespace
