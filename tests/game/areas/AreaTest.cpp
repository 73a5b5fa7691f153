// The play areas beyond the town, one table of cases: each loads cleanly with the dog on the
// ground facing an open lane, its HUD and its own music; nothing leaves it; every quest's
// target and place exist and a visit there completes the quest, saved under the scene's own
// keys; the animals' navigation mesh is ready; random running keeps the dog above the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/PrefsStore.h"
#include "game/player/OutDoorLoadDogs.h"
#include "game/player/PlayerMoveController.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/ExploreUI.h"
#include "game/world/SaveQuest.h"
#include "game/world/SceneItemAction.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestSystem.h"
#include "tests/game/town/RandomRun.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::GameObject;
using pt::RaycastHit;
using pt::Vec3;
namespace Physics = pt::Physics;

struct Area {
  const char* scene;
  const char* music;
  float wallAt;  // the invisible walls stand this far from the middle on x and z
};

const Area kAreas[] = {
    {"Farm", "Music/Farm", 78},           {"Beach", "Music/Beach", 78},
    {"Snowfield", "Music/Snowfield", 78}, {"Meadow", "Music/Meadow", 78},
    {"Scene6", "Music/Garden", 46},
};

void PrintTo(const Area& area, std::ostream* out) {
  *out << area.scene;
}

class AreaTest : public ::testing::TestWithParam<Area> {
 protected:
  void SetUp() override {
    PlayerPrefsKey::ResetRunTimeFields();
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(GetParam().scene));
    engine.Frame();
    spawn = Find("Spawn");
    ASSERT_NE(spawn, nullptr);
    dog = engine.FindObjectOfType<PlayerMoveController>();
    ASSERT_NE(dog, nullptr);
  }
  void TearDown() override { PlayerPrefsKey::ResetRunTimeFields(); }

  GameObject* Find(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return o;
    return nullptr;
  }
  bool GroundBelow(float x, float z, RaycastHit& hit) {
    return Physics::Raycast(Vec3(x, 80, z), Vec3(0, -1, 0), &hit, 200, 1,
                            pt::QueryTriggerInteraction::Ignore);
  }
  uint32_t AllButTheDog() const { return ~(1u << pt::LayerMask::NameToLayer("Player")); }
  void Teleport(const Vec3& at) {
    dog->GetTransform().SetPosition(at);
    if (auto* body = dog->GetComponent<pt::Rigidbody>()) body->SetVelocity(Vec3(0));
  }
  // The objects whose senders post (message, parameter).
  std::vector<GameObject*> Places(const std::string& message, const std::string& parameter) {
    std::vector<GameObject*> out;
    for (pt::QuestMessageSender* s : engine.FindObjectsOfType<pt::QuestMessageSender>(true))
      for (const auto& m : s->messages)
        if (m.message == message && m.parameter == parameter) out.push_back(&s->GetGameObject());
    return out;
  }
  // The dog arrives at `place`: dropped there from half a metre up, or, for a world item the
  // dog bumps into (a bone), running into it from two metres away.
  void Arrive(GameObject& place) {
    const Vec3 at = place.GetTransform().Position();
    if (!place.GetComponent<SceneItemAction>()) {
      Teleport(at + Vec3(0, 0.5f, 0));
      engine.RunFrames(8);
      return;
    }
    Teleport(at + Vec3(-2.5f, 0.3f, 0));
    dog->GetTransform().SetRotation(pt::math::Euler(Vec3(0, 90, 0)));
    auto& device = pt::InputDevice::Active(engine);
    device.SetScriptStick(pt::Vec2(0, 1));
    engine.RunFrames(45);
    device.SetScriptStick(pt::Vec2(0));
  }

  pt::test::LogCapture log;
  pt::Engine engine{pt::test::HeadlessConfig()};
  GameObject* spawn = nullptr;
  PlayerMoveController* dog = nullptr;
};

TEST_P(AreaTest, LoadsWithTheDogOnTheGroundFacingAnOpenLaneToItsOwnMusic) {
  const std::string scene = GetParam().scene;
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), scene);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(scene + ".json"), std::string::npos) << line;
    EXPECT_EQ(line.find(scene + "/"), std::string::npos) << line;
  }
  ASSERT_NE(ExploreUI::main.Get(), nullptr);
  ASSERT_NE(ExploreUI::main->backgroundClip, nullptr);
  EXPECT_EQ(ExploreUI::main->backgroundClip->Name(), GetParam().music);

  auto* spawner = spawn->GetComponent<OutDoorLoadDogs>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->player.Get(), &dog->GetGameObject());
  engine.RunFrames(30);
  const Vec3 at = spawn->GetTransform().Position();
  const Vec3 stands = dog->GetTransform().Position();
  RaycastHit under;
  ASSERT_TRUE(GroundBelow(at.x, at.z, under));
  EXPECT_EQ(under.collider->GetGameObject().Layer(), 0);
  EXPECT_LT(std::hypot(stands.x - at.x, stands.z - at.z), 0.5f);
  EXPECT_NEAR(stands.y, under.point.y, 0.15f);

  const Vec3 ahead = spawn->GetTransform().Forward();
  EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
  for (float d = 0; d <= 30; d += 1.5f) {
    const Vec3 p = at + ahead * d;
    RaycastHit hit;
    ASSERT_TRUE(GroundBelow(p.x, p.z, hit)) << d;
    EXPECT_NEAR(hit.point.y, at.y, 0.5f) << d;
    EXPECT_GT(hit.normal.y, 0.98f) << d;
  }
  const Vec3 lift(0, 1.3f, 0);
  const auto inTheWay =
      Physics::OverlapCapsule(at + lift, at + ahead * 30.0f + lift, 1.2f, AllButTheDog(),
                              pt::QueryTriggerInteraction::Ignore);
  for (const pt::Collider* c : inTheWay) ADD_FAILURE() << c->GetGameObject().Path();
}

// The menus' play button stores the area's name and opens the loading screen, which brings
// the area in with its dog.
TEST_P(AreaTest, OpensThroughTheLoadingScreenAsFromTheMenus) {
  const std::string scene = GetParam().scene;
  PlayerPrefsKey::_sceneToLoad = scene;
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("LoadScreen"));
  for (int i = 0; i < 300 && engine.Scenes().ActiveSceneName() != scene; ++i) engine.Frame();
  ASSERT_EQ(engine.Scenes().ActiveSceneName(), scene);
  engine.Frame();
  EXPECT_NE(engine.FindObjectOfType<PlayerMoveController>(), nullptr);
  EXPECT_NE(ExploreUI::main.Get(), nullptr);
}

// Balls far faster than a dog, flung at every edge from over the ground and from under it,
// stay inside and above the safety floor.
TEST_P(AreaTest, NothingFlungAtTheEdgesLeavesTheArea) {
  const float w = GetParam().wallAt;
  const float near = w - 8;
  struct Launch {
    Vec3 from;  // y: height above the ground
    Vec3 velocity;
  };
  const std::vector<Launch> launches = {
      {{near, 3, 0}, {25, 8, 0}},     {{-near, 3, 4}, {-25, 8, 0}},
      {{0, 3, near}, {0, 8, 25}},     {{6, 3, -near}, {0, 8, -25}},
      {{near, 3, near}, {18, 8, 18}}, {{-near, 3, -near}, {-18, 8, -18}},
      {{near, -2.5f, 0}, {25, 0, 0}}, {{0, -2.5f, -near}, {0, 0, -25}},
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
    const Vec3 p = bodies[i]->GetTransform().Position();
    EXPECT_LT(std::abs(p.x), w + 2) << i;
    EXPECT_LT(std::abs(p.z), w + 2) << i;
    EXPECT_GT(p.y, launches[i].from.y < 0 ? -3.5f : -1.5f) << i;
  }
}

// The errands done by playing (herding, ramming, buying, harnessing, defusing, eating,
// napping): AreaPlayTest
// plays each of them.
const std::set<std::string> kPlayed = {"FarmPen",    "FarmStall",   "FarmTractor", "SnowSled",
                                       "MeadowBomb", "MeadowLunch", "MeadowNap"};

// Every errand can be done: its target is in the scene, the keeper offers it, and the dog
// arriving at its place completes it (or, for one that is played, it is set done); with all
// done the explorer's quest is done too, and the states are saved under the scene's own keys.
TEST_P(AreaTest, EveryQuestsPlaceCompletesItAndTheStatesAreSavedPerScene) {
  const std::string scene = GetParam().scene;
  auto& quests = pt::QuestSystem::Of(engine);
  std::vector<pt::Quest*> list = quests.Quests();
  ASSERT_GE(list.size(), 6u);  // five errands or more and the explorer's quest
  std::sort(list.begin(), list.end(),
            [](const pt::Quest* a, const pt::Quest* b) { return a->position < b->position; });
  auto* keeper = engine.FindObjectOfType<pt::QuestGiver>();
  ASSERT_NE(keeper, nullptr);
  for (const pt::Quest* q : list) {
    EXPECT_TRUE(q->problem.empty()) << q->id << ": " << q->problem;
    EXPECT_NE(Find(q->target), nullptr) << q->id << " targets " << q->target;
    EXPECT_NE(std::find(keeper->quests.begin(), keeper->quests.end(), q->id), keeper->quests.end())
        << q->id;
  }
  const pt::Quest* explorer = list.back();
  for (const pt::Quest* q : list) {
    if (q == explorer) continue;
    if (kPlayed.count(q->id)) {
      ASSERT_TRUE(quests.SetState(q->id, pt::QuestState::Successful));
      continue;
    }
    ASSERT_EQ(q->conditions.size(), 1u) << q->id;
    const pt::QuestCondition& c = q->conditions[0];
    const std::vector<GameObject*> places = Places(c.message, c.parameter);
    ASSERT_GE(places.size(), static_cast<size_t>(c.count))
        << q->id << ": too few senders of " << c.message << "/" << c.parameter;
    ASSERT_TRUE(quests.SetState(q->id, pt::QuestState::Active));
    for (int k = 0; k < c.count; ++k) Arrive(*places[k]);
    EXPECT_EQ(*quests.GetState(q->id), pt::QuestState::Successful)
        << q->id << " at " << places[0]->Path();
  }
  EXPECT_EQ(*quests.GetState(explorer->id), pt::QuestState::Successful);

  auto* saver = engine.FindObjectOfType<SaveQuest>();
  ASSERT_NE(saver, nullptr);
  saver->SaveAction();
  for (const pt::Quest* q : list)
    EXPECT_EQ(PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::QuestKey(scene, q->position), -1), 2)
        << q->id;
  EXPECT_EQ(PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::QuestKey("Town", 0), -1), -1);
}

// The animals' ground is cut after the load, before any animal walks: ready by the time the
// dog has settled, it covers the spawn, the keeper and the places the animals start from.
TEST_P(AreaTest, NavigationMeshIsReadyForTheAnimals) {
  auto* surface = engine.FindObjectOfType<pt::NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  if (surface->BuildPending()) {
    EXPECT_TRUE(surface->FinishBuild());
  }
  engine.Frame();
  ASSERT_NE(surface->Mesh(), nullptr);
  auto* nav = pt::NavigationService::Find(engine);
  ASSERT_NE(nav, nullptr);
  std::vector<GameObject*> places = {spawn,
                                     &engine.FindObjectOfType<pt::QuestGiver>()->GetGameObject()};
  for (GameObject* o : engine.AllObjects())
    if (o->GetTransform().Parent() && o->GetTransform().Parent()->GetGameObject().Name() == "Spots")
      for (const char* animal : {"Sheep", "Hen", "Crab", "Wolf", "Rabbit", "Fox"})
        if (o->Name().rfind(animal, 0) == 0) places.push_back(o);
  for (GameObject* o : places) {
    Vec3 hit;
    EXPECT_TRUE(nav->SamplePosition(o->GetTransform().Position(), 3.0f, hit)) << o->Path();
  }
}

TEST_P(AreaTest, RandomRunningKeepsTheDogOnTheGroundAndInside) {
#ifdef PAWTOWN_SANITIZED
  constexpr int kFrames = 90;
#else
  constexpr int kFrames = 450;
#endif
  const Vec3 at = spawn->GetTransform().Position();
  const Vec3 ahead = spawn->GetTransform().Forward();
  const town_run::Start start{"spawn", at.x, at.z,
                              std::atan2(ahead.x, ahead.z) * 180.0f / 3.14159265f};
  const town_run::Report r = town_run::Run(engine, *dog, start, 7u, kFrames, GetParam().wallAt);
  EXPECT_LE(r.worstDepth, 0.05f) << r.Describe();
  EXPECT_FALSE(r.leftTown) << r.Describe();
  EXPECT_EQ(log.Count("under the ground"), 0);
}

#ifdef PAWTOWN_SANITIZED
// Every area runs the same code; under the sanitizers (each test there takes 10-15 s) two of
// them, a large one and the garden, keep the suite's cost in bounds.
const Area kChecked[] = {kAreas[0], kAreas[4]};
#else
const auto& kChecked = kAreas;
#endif
INSTANTIATE_TEST_SUITE_P(Areas, AreaTest, ::testing::ValuesIn(kChecked),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

namespace {

// The garden's return door swings open as the dog walks up to it and leads back to the scene
// the portal was entered from, through the loading screen.
TEST(GardenDoorTest, OpensForTheDogAndLeadsBackWhereItCameFrom) {
  PlayerPrefsKey::ResetRunTimeFields();
  pt::test::LogCapture log;
  pt::Engine engine{pt::test::HeadlessConfig()};
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Scene6"));
  engine.Frame();
  PlayerPrefsKey::_previousScene = "Meadow";
  auto* dog = engine.FindObjectOfType<PlayerMoveController>();
  ASSERT_NE(dog, nullptr);
  GameObject* door = nullptr;
  for (GameObject* o : engine.AllObjects())
    if (o->Path() == "Gate/ReturnDoor") door = o;
  ASSERT_NE(door, nullptr);
  // Two metres in front of the door, looking at it.
  const Vec3 front = door->GetTransform().Position() + door->GetTransform().Forward() * 2.0f;
  dog->GetTransform().SetPositionAndRotation(front + Vec3(0, 0.3f, 0),
                                             pt::math::Euler(Vec3(0, 180, 0)));
  std::string loaded;
  for (int i = 0; i < 120 && loaded.empty(); ++i) {
    engine.Frame();
    if (engine.Scenes().ActiveSceneName() != "Scene6") loaded = engine.Scenes().ActiveSceneName();
  }
  EXPECT_EQ(loaded, "LoadScreen");
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Meadow");
  PlayerPrefsKey::ResetRunTimeFields();
}

}  // namespace
