/*
 * Plays out the Town scene's pigeons, name boards, animal health bars, doors and rides in a
 * headless engine, and the door that leads back from Scene6. Tests find objects by scene path,
 * check how they are wired, then move the dog and run frames to see them react. The dog's position
 * is the main input: it sets off triggers, opens doors and fades bars. A frame is a thirtieth of a
 * second, so the frame counts here are waits in game time. A change to a path or a distance in the
 * scene can therefore fail a test with no change in code.
 */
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
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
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
#include "game/world/SceneWildAnimalAction.h"
#include "game/world/VitalBarFollow.h"
#include "game/world/VitalBarLookAt.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestSystem.h"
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
  // Paths are compared in full. A miss records a failure but does not stop the test, so callers
  // that go on to use the object assert on the null first.
  GameObject* Find(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return o;
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
  }
  int Flying(const GlobalFlock& home) {
    int n = 0;
    // A bird counts as flying when its Flock component is enabled; the bool adds 0 or 1.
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
  // On x and z the trigger must reach at least 1 m past the flight box on both sides; on y only
  // the top is checked, as the bottom has to reach the ground. With a centre at 10 and a limit of
  // 5, hi must be 16 or more and lo 4 or less.
  for (int a : {0, 1, 2}) {
    EXPECT_GE(hi[a] - (centre[a] + home->flightLimits[a]), 1.0f) << a;
    if (a != 1) {
      EXPECT_GE((centre[a] - home->flightLimits[a]) - lo[a], 1.0f) << a;
    }
  }
  EXPECT_GT(std::min(std::abs(lo.x), std::abs(hi.z)), 2.0f);
  const Vec3 back = home->returnPos->Position();
  // Only x and z are compared, so a landing spot straight above or below the trigger would count
  // as inside it.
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
  pt::QuestSystem& quests = pt::QuestSystem::Of(engine);
  // Checked before the dog moves, so that the Successful state further down is known to come from
  // scaring the birds.
  EXPECT_EQ(*quests.GetState("ScarePigeons"), pt::QuestState::Active);
  // The reward is measured as a difference, so the test does not depend on how many coins the game
  // starts with.
  const int coins = PlayerPrefsKey::GetGameCoins();
  dog->GetTransform().SetPosition(Vec3(centre.x, 0.1f, centre.z));
  // A few frames give physics time to report the dog inside the trigger and the birds time to
  // react.
  engine.RunFrames(5);
  EXPECT_EQ(Flying(*home), 38);
  EXPECT_TRUE(home->playerAlert);
  // Scaring them up is the pigeons' errand.
  EXPECT_EQ(*quests.GetState("ScarePigeons"), pt::QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 10);
  // Three seconds in the air, so the birds are well away from their places before the dog leaves.
  engine.RunFrames(90);
  dog->GetTransform().SetPosition(Vec3(-12, 0.1f, 8));
  int frames = 0;
  // Landing takes no fixed time, so the test waits for the last bird, but at most 1800 frames, or
  // 60 s, to keep a stuck bird from hanging it.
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
    // The fade is linear over 80 m: at 60 m the alpha is 20 / 80 = 0.25. The first board is
    // measured from where the dog starts, each later one from beside the landmark before it.
    EXPECT_NEAR(bar->ColorSet.a, d >= 80 ? 0.0f : (80 - d) / 80, 0.01f) << c.board;
    // At 20 m the alpha must be (80 - 20) / 80 = 0.75; the 0.1 m of height changes the distance by
    // far less than the tolerance. Being inside 80 m also makes the bar move to its landmark,
    // which the position check below needs.
    dog->GetTransform().SetPosition(target + Vec3(20, 0.1f, 0));
    engine.Frame();
    EXPECT_NEAR(bar->ColorSet.a, 0.75f, 0.02f) << c.board;
    EXPECT_NEAR(glm::distance(bar->GetTransform().Position(), target + bar->offset), 0, 1e-3f);
  }
}

TEST_F(TownLifeTest, WildAnimalsWearAHealthBarOverTheHeadUnderTheHud) {
  GameObject* badger = Find("Woods/Animals/Badger");
  GameObject* barObject = Find("Woods/Animals/Badger/Bar/HealthBar");
  GameObject* hud = Find("Spawn/UI");
  ASSERT_TRUE(badger && barObject && hud);
  auto* canvas = Find("Woods/Animals/Badger/Bar")->GetComponent<pt::Canvas>();
  auto* scaler = canvas->GetComponent<pt::CanvasScaler>();
  auto* bar = barObject->GetComponent<VitalBarFollow>();
  auto* animal = badger->GetComponent<SceneWildAnimalAction>();
  ASSERT_TRUE(scaler && bar && animal);
  EXPECT_EQ(canvas->renderMode, pt::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(scaler->uiScaleMode, pt::ui::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, pt::Vec2(1280, 720));
  EXPECT_TRUE(canvas->overrideSorting);
  // The canvas with the lower sorting order is drawn first, so the HUD covers the bar where they
  // overlap.
  EXPECT_LT(canvas->sortingOrder, hud->GetComponent<pt::Canvas>()->sortingOrder);
  EXPECT_TRUE(bar->enableBasedScaling);
  EXPECT_EQ(bar->followObject.Get(), Find("Woods/Animals/Badger/BarPoint"));
  // The animal's slider is the bar, its fill the bar's fill image.
  ASSERT_EQ(animal->bloodBar.Get(), barObject->GetComponent<pt::Slider>());
  ASSERT_TRUE(bar->BloodImage && bar->Blood);
  EXPECT_EQ(animal->bloodBar->fillRect.Get(),
            bar->BloodImage->GetGameObject().GetComponent<pt::RectTransform>());
  GameObject* dog = engine.FindWithTag("Player");
  ASSERT_TRUE(dog);
  EXPECT_EQ(bar->PlayerTrans.Get(), &dog->GetTransform());

  // The dog a few metres off, facing the badger: the bar's bottom centre is on the head's point
  // on screen, its size scaled by the camera's distance, its fade by the dog's.
  const Vec3 at = badger->GetTransform().Position();
  // Puts the dog `back` metres west of the badger's first position, looking east at it, and stops
  // it so that it does not slide on. The position is read once, so it does not follow a badger
  // that moves.
  auto place = [&](float back) {
    dog->GetTransform().SetPosition(at + Vec3(-back, 0.05f, 0));
    dog->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    if (auto* body = dog->GetComponent<pt::Rigidbody>()) body->SetVelocity(Vec3(0));
  };
  place(4);
  // Gives the camera time to catch up with the moved dog; the screen positions below depend on
  // where it has come to rest.
  engine.RunFrames(40);
  pt::Camera* camera = pt::Camera::Main(engine);
  ASSERT_TRUE(camera);
  const Vec3 head = bar->followObject->GetTransform().Position();
  const Vec3 s = camera->WorldToScreenPoint(head);
  // A point behind the camera has no meaningful place on the screen, so the pixel checks below
  // hold only for a positive depth.
  ASSERT_GT(s.z, 0);
  const pt::ui::Box box = barObject->GetComponent<pt::RectTransform>()->WorldBox();
  EXPECT_NEAR(box.min.x + box.size.x / 2, s.x, 2);
  EXPECT_NEAR(box.min.y, s.y, 2);
  EXPECT_GT(box.min.y, 0);
  EXPECT_LT(box.Max().y, 720);
  // Two distances are in play: the size follows the camera's distance to the head, while the fade
  // below follows the dog's.
  const float scale =
      bar->CalculateScaleMultiplier(glm::distance(head, camera->GetTransform().Position())).x;
  EXPECT_NEAR(barObject->GetTransform().LocalScale().x, scale, 0.02f);
  const float d = glm::distance(dog->GetTransform().Position(), head);
  EXPECT_NEAR(bar->BloodImage->color.a, (80 - d) / 80, 0.02f);
  const auto& drawn = engine.GetService<pt::UISystem>().Drawn();
  // Looks for a drawn item with the same corner as the bar, which shows that the bar reaches the
  // draw list and is not merely laid out.
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const pt::Draw2DItem& item) {
    return std::abs(item.box.x - box.min.x) < 0.5f && std::abs(item.box.y - box.min.y) < 0.5f;
  }));

  // A bite: the fill shrinks with the badger's life.
  const float full = bar->BloodImage->GetGameObject().GetComponent<pt::RectTransform>()->Size().x;
  const float life = animal->life;
  // Up to three tries, as a bite may miss. It stops at the first loss of life; each try puts the
  // dog back within reach.
  for (int i = 0; i < 3 && animal->life == life; ++i) {
    place(1.1f);
    pt::InputDevice::Active(engine).SetScriptButton(2, true);
    engine.Frame();
    pt::InputDevice::Active(engine).SetScriptButton(2, false);
    engine.RunFrames(20);
  }
  ASSERT_LT(animal->life, life);
  const float bitten = bar->BloodImage->GetGameObject().GetComponent<pt::RectTransform>()->Size().x;
  // Life is compared in whole numbers, as the bar shows it: from 30 down to 19.6 the fill would be
  // 19 / 30, about 0.63 of its width.
  EXPECT_NEAR(bitten / full, std::floor(animal->life) / std::floor(life), 0.02f);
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
  // Keeps the first three cases, so the order of the list decides which doors are still tested.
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
    // The dog is set 1.8 m out along the door's own forward axis, so the same step works for doors
    // facing any way. Which side it stands on decides the sign of the swing.
    dog->GetTransform().SetPosition(t.Position() + t.Forward() * 1.8f + Vec3(0, 0.1f, 0));
    engine.RunFrames(30);
    EXPECT_TRUE(door->isOpen) << c.door;
    EXPECT_NEAR(door->currentAngle.y, 90, 1e-3f) << c.door;
    // Gone, it shuts after a second.
    dog->GetTransform().SetPosition(Vec3(0, 0.1f, 0));
    // 2.5 s covers the one-second wait before closing and the swing back to 0.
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
  // The dot product of two unit vectors is 1 or -1 when they are parallel; abs accepts an axle
  // pointing either way.
  EXPECT_NEAR(std::abs(glm::dot(wheel->GetTransform().Forward(), ride->GetTransform().Right())), 1,
              1e-4f);
  GameObject* cab = Find("Fairground/FerrisWheel/Wheel/Frame/Gondola3/Cab");
  ASSERT_TRUE(cab);
  const Vec3 before = cab->GetTransform().Position();
  engine.RunFrames(60);
  // The cab must have travelled while its up axis stays vertical: a cab fixed rigidly to the wheel
  // would pass this check but fail the next.
  EXPECT_GT(glm::distance(cab->GetTransform().Position(), before), 0.5f);
  EXPECT_NEAR(cab->GetTransform().Up().y, 1.0f, 1e-4f);

  // The shed's doors open on a tap.
  auto* west = Find("Home/Shed/DoorWest")->GetComponent<OpenDoor>();
  auto* east = Find("Home/Shed/DoorEast")->GetComponent<OpenDoor_inverse>();
  ASSERT_TRUE(west && east);
  // Calls the handler directly, so neither the pointer nor the camera has to be aimed at the door.
  west->OnMouseDown();
  east->OnMouseDown();
  engine.RunFrames(30);
  EXPECT_NEAR(pt::math::DeltaAngle(west->door->EulerAngles().y, 90), 0, 1.0f);
  // An angle of -90 may be read back as 270; DeltaAngle takes the shortest way round, so both give
  // 0 here.
  EXPECT_NEAR(pt::math::DeltaAngle(east->door->EulerAngles().y, -90), 0, 1.0f);

  // The campfire flickers.
  auto* fire = Find("Woods/Campfire/Light")->GetComponent<pt::Light>();
  ASSERT_TRUE(fire);
  const float a = fire->intensity;
  engine.RunFrames(4);
  EXPECT_NE(fire->intensity, a);

  // The kiosks' shutters open by day and shut by night; a neighbour's dog barks 20 s in.
  auto* sky = engine.FindObjectOfType<pt::SkySystem>();
  // Counts the event's bindings by component and method name without firing it, so this checks the
  // scene's wiring and not the shutters' movement.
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
  // Only the configured delay is checked; the test does not run on to hear the bark.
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
  // Stands in for having come from the town. It is set before the scene loads, so it is already
  // there for anything that reads it on loading.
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
  // Ends as soon as the scene changes, or after 60 frames (2 s). The door, its transform and the
  // dog belong to the scene being left, so they are not used after this loop.
  for (int i = 0; i < 60 && engine.Scenes().ActiveSceneName() == "Scene6"; ++i) engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LoadScreen");
  // The way back goes through the loading screen, so the active scene is not yet the town; the
  // destination is held in this static field.
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Town");
  // Statics outlive the engine, so the scene names are cleared for the next test in the same
  // process.
  PlayerPrefsKey::ResetRunTimeFields();
}

}  // namespace
