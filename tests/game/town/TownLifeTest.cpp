#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "game/scenery/GlobalSnowIntegration.h"
#include "game/scenery/OpenDoor.h"
#include "game/scenery/OpenDoor_inverse.h"
#include "game/scenery/Rotatefan.h"
#include "game/scenery/TrafficData.h"
#include "game/scenery/UIDepth.h"
#include "game/scenery/audioTimer.h"
#include "game/scenery/vSimpleDoor.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/Flock.h"
#include "game/world/GlobalFlock.h"
#include "game/world/VitalBarFollow.h"
#include "game/world/VitalBarLookAt.h"
#include "packages/sky/SkySystem.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::GameObject;
using pt::Vec3;

// The town's living things: where they stand and that they play out in the loaded scene.
class TownLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.Frame();
  }
  GameObject* Find(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return o;
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
  }
  int Flying(const GlobalFlock& home) {
    int n = 0;
    for (const auto& b : home.allBirds) n += b->GetComponent<Flock>()->IsEnabled();
    return n;
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(TownLifeTest, PigeonsSitOnTheSquareAndFlyUpForTheDogUntilItHasGone) {
  GameObject* pigeons = Find("CentreSquare/Pigeons");
  ASSERT_TRUE(pigeons);
  auto* home = pigeons->GetComponent<GlobalFlock>();
  auto* box = pigeons->GetComponent<pt::BoxCollider>();
  ASSERT_TRUE(home && box && box->isTrigger);
  ASSERT_TRUE(pigeons->GetComponent<pt::Rigidbody>()->isKinematic);
  const Vec3 centre = pigeons->GetTransform().Position();
  const Vec3 lo = centre + box->center - box->size / 2.0f;
  const Vec3 hi = centre + box->center + box->size / 2.0f;
  // The trigger reaches the ground, holds the box of air with room to spare, keeps clear of
  // the spawn, and the landing spot is outside it.
  EXPECT_LE(lo.y, 0.0f);
  for (int a : {0, 1, 2}) {
    EXPECT_GE(hi[a] - (centre[a] + home->flightLimits[a]), 1.0f) << a;
    if (a != 1) {
      EXPECT_GE((centre[a] - home->flightLimits[a]) - lo[a], 1.0f) << a;
    }
  }
  EXPECT_GT(std::min(std::abs(lo.x), std::abs(hi.z)), 2.0f);
  const Vec3 back = home->returnPos->Position();
  EXPECT_FALSE(back.x > lo.x && back.x < hi.x && back.z > lo.z && back.z < hi.z);

  ASSERT_EQ(home->allBirds.size(), 38u);
  for (const auto& b : home->allBirds) {
    EXPECT_TRUE(b->CompareTag("Pigeon"));
    EXPECT_NEAR(b->GetTransform().Position().y, 0.04f, 0.05f);  // on the paving
  }
  EXPECT_EQ(Flying(*home), 0);

  // The dog runs in: every bird goes up; it leaves: they all come down again.
  GameObject* dog = engine.FindWithTag("Player");
  ASSERT_TRUE(dog);
  dog->GetTransform().SetPosition(Vec3(centre.x, 0.1f, centre.z));
  engine.RunFrames(5);
  EXPECT_EQ(Flying(*home), 38);
  EXPECT_TRUE(home->playerAlert);
  engine.RunFrames(90);
  dog->GetTransform().SetPosition(Vec3(-12, 0.1f, 8));
  int frames = 0;
  while (Flying(*home) > 0 && frames < 1800) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(Flying(*home), 0) << frames;
  EXPECT_FALSE(home->playerAlert);
}

TEST_F(TownLifeTest, NameBoardsFloatOverTheLandmarksAndFadeWithTheDogsDistance) {
  struct Case {
    const char* board;
    const char* follows;
  };
  GameObject* dog = engine.FindWithTag("Player");
  ASSERT_TRUE(dog);
  for (const Case& c : {Case{"Boards/Fountain", "CentreSquare/Fountain"},
                        Case{"Boards/Pond", "Park/Pond"}, Case{"Boards/Home", "Home/Home"}}) {
    GameObject* board = Find(c.board);
    ASSERT_TRUE(board) << c.board;
    EXPECT_EQ(board->GetComponent<pt::Canvas>()->renderMode, pt::RenderMode::WorldSpace);
    EXPECT_TRUE(board->GetComponent<VitalBarLookAt>());
    auto* bar = Find(std::string(c.board) + "/Bar")->GetComponent<VitalBarFollow>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->followObject.Get(), Find(c.follows)) << c.board;
    EXPECT_EQ(bar->PlayerTrans.Get(), &dog->GetTransform()) << c.board;
    // Beyond 80 m the bar is invisible and left where it is.
    const Vec3 target = Find(c.follows)->GetTransform().Position();
    const float d = glm::distance(dog->GetTransform().Position(), target);
    EXPECT_NEAR(bar->ColorSet.a, d >= 80 ? 0.0f : (80 - d) / 80, 0.01f) << c.board;
    dog->GetTransform().SetPosition(target + Vec3(20, 0.1f, 0));
    engine.Frame();
    EXPECT_NEAR(bar->ColorSet.a, 0.75f, 0.02f) << c.board;
    EXPECT_NEAR(glm::distance(bar->GetTransform().Position(), target + bar->offset), 0, 1e-3f);
  }
}

TEST_F(TownLifeTest, GatesAndTheFrontDoorSwingAwayFromTheDog) {
  GameObject* dog = engine.FindWithTag("Player");
  struct Case {
    const char* door;
  };
  std::vector<Case> cases = {{"Home/GardenGate"},
                             {"Home/Home/FrontDoor"},
                             {"Park/Gates/ParkSouth1/Right"},
                             {"Park/Gates/ParkEast0"},
                             {"Park/Gates/ParkSouth1/Left"}};
#ifdef PAWTOWN_SANITIZED
  cases.resize(3);  // every town frame is many times slower there
#endif
  for (const Case& c : cases) {
    GameObject* o = Find(c.door);
    ASSERT_TRUE(o) << c.door;
    auto* door = o->GetComponent<vSimpleDoor>();
    ASSERT_TRUE(door && door->pivot) << c.door;
    // The dog in front of the door (outside, for all but a double gate's second leaf): it
    // swings to +90, away from the dog.
    pt::Transform& t = o->GetTransform();
    dog->GetTransform().SetPosition(t.Position() + t.Forward() * 1.8f + Vec3(0, 0.1f, 0));
    engine.RunFrames(30);
    EXPECT_TRUE(door->isOpen) << c.door;
    EXPECT_NEAR(door->currentAngle.y, 90, 1e-3f) << c.door;
    // Gone, it shuts after a second.
    dog->GetTransform().SetPosition(Vec3(0, 0.1f, 0));
    engine.RunFrames(75);
    EXPECT_FALSE(door->isOpen) << c.door;
    EXPECT_NEAR(door->currentAngle.y, 0, 1e-3f) << c.door;
  }
}

TEST_F(TownLifeTest, RidesAndAmbientPiecesAreInPlace) {
  // The big wheel turns with its gondolas hanging level.
  GameObject* wheel = Find("Fairground/FerrisWheel/Wheel");
  ASSERT_TRUE(wheel && wheel->GetComponent<Rotatefan>());
  // Its local z is the axle, which the template lays along its own x.
  GameObject* ride = Find("Fairground/FerrisWheel");
  EXPECT_NEAR(std::abs(glm::dot(wheel->GetTransform().Forward(), ride->GetTransform().Right())), 1,
              1e-4f);
  GameObject* cab = Find("Fairground/FerrisWheel/Wheel/Frame/Gondola3/Cab");
  ASSERT_TRUE(cab);
  const Vec3 before = cab->GetTransform().Position();
  engine.RunFrames(60);
  EXPECT_GT(glm::distance(cab->GetTransform().Position(), before), 0.5f);
  EXPECT_NEAR(cab->GetTransform().Up().y, 1.0f, 1e-4f);

  // The shed's doors open on a tap.
  auto* west = Find("Home/Shed/DoorWest")->GetComponent<OpenDoor>();
  auto* east = Find("Home/Shed/DoorEast")->GetComponent<OpenDoor_inverse>();
  ASSERT_TRUE(west && east);
  west->OnMouseDown();
  east->OnMouseDown();
  engine.RunFrames(30);
  EXPECT_NEAR(pt::math::DeltaAngle(west->door->EulerAngles().y, 90), 0, 1.0f);
  EXPECT_NEAR(pt::math::DeltaAngle(east->door->EulerAngles().y, -90), 0, 1.0f);

  // The campfire flickers.
  auto* fire = Find("Woods/Campfire/Light")->GetComponent<pt::Light>();
  ASSERT_TRUE(fire);
  const float a = fire->intensity;
  engine.RunFrames(4);
  EXPECT_NE(fire->intensity, a);

  // The kiosks' shutters open by day and shut by night; a neighbour's dog barks 20 s in.
  auto* sky = engine.FindObjectOfType<pt::SkySystem>();
  auto shutters = [](const pt::Event<>& e, const char* method) {
    int n = 0;
    for (const pt::EventBinding& b : e.Bindings())
      n += b.component == "BotAnimationControl" && b.method == method;
    return n;
  };
  EXPECT_EQ(shutters(sky->onDayBegan, "Open"), 3);
  EXPECT_EQ(shutters(sky->onNightBegan, "Close"), 3);
  auto* bark = Find("Home/NeighboursDog")->GetComponent<audioTimer>();
  ASSERT_TRUE(bark && bark->AudioFile);
  EXPECT_EQ(bark->StartTime, 20.0f);

  EXPECT_TRUE(Find("Streets/RoadEast")->GetComponent<TrafficData>());
  EXPECT_TRUE(Find("Streets/RoadWest")->GetComponent<TrafficData>());
  EXPECT_TRUE(Find("Woods/SnowyTop")->GetComponent<GlobalSnowIntegration>());
  EXPECT_TRUE(Find("Park/Pond/Surface")->GetComponent<UIDepth>());
  EXPECT_TRUE(Find("Home/CeilingFan/Rotor")->GetComponent<Rotatefan>());
}

// The way back from the portal's area: its door opens for the dog and, once open, leads back.
TEST(ReturnDoorTest, Scene6sDoorTakesTheDogBackWhereItCameFrom) {
  pt::Engine engine{pt::test::HeadlessConfig()};
  PlayerPrefsKey::_previousScene = "Town";
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Scene6"));
  engine.Frame();
  vSimpleDoor* door = nullptr;
  for (auto* d : engine.FindObjectsOfType<vSimpleDoor>())
    if (d->GetGameObject().Name() == "ReturnDoor") door = d;
  ASSERT_TRUE(door && door->pivot);
  GameObject* dog = engine.FindWithTag("Player");
  ASSERT_TRUE(dog);
  pt::Transform& t = door->GetTransform();
  dog->GetTransform().SetPosition(t.Position() + t.Forward() * 1.5f + Vec3(0, 0.1f, 0));
  for (int i = 0; i < 60 && engine.Scenes().ActiveSceneName() == "Scene6"; ++i) engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LoadScreen");
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Town");
  PlayerPrefsKey::ResetRunTimeFields();
}

}  // namespace
