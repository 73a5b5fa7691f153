/*
 * Loads the real Town scene for each test and checks that its woods mesh, animals and street items
 * are placed and wired as the game needs. The fixture resets the game's static fields around each
 * test and runs enough frames for the woods mesh to be ready. Tests then look objects up by scene
 * path and drive the dog by moving it and pressing scripted buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Player.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/SceneBoneItem.h"
#include "game/world/SceneFireHydrantAction.h"
#include "game/world/SceneLampPost.h"
#include "game/world/SceneWildAnimalAction.h"
#include "game/world/SpawnAnimals.h"
#include "packages/input_device/InputDevice.h"
#include "packages/sky/SkySystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// The town with its woods: the animals, their mesh, and the items about town.
class TownAnimalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefsKey::ResetRunTimeFields();
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    // The mesh is built in the background over kBackgroundFrames frames; with fewer frames here
    // the mesh test could find its build still pending.
    engine.RunFrames(NavMeshSurface::kBackgroundFrames + 2);
  }
  void TearDown() override { PlayerPrefsKey::ResetRunTimeFields(); }
  GameObject& At(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return *o;
    // ADD_FAILURE does not stop the test, so a miss still has to return a valid reference: a new,
    // empty object.
    ADD_FAILURE() << "no object at " << path;
    return *engine.CreateObject("missing");
  }
  GameObject& Dog() { return *engine.FindWithTag("Player"); }
  void Teleport(const Vec3& at, float yaw) {
    Dog().GetTransform().SetPosition(at);
    Dog().GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
    // Without this the dog would carry its old speed into the new place and drift off the spot the
    // test chose.
    if (auto* body = Dog().GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  }
  // Button 2 is held for a single frame, so each call is one press; the 20 frames after it let the
  // bite play out before the next.
  void Bite() {
    InputDevice::Active(engine).SetScriptButton(2, true);
    engine.Frame();
    InputDevice::Active(engine).SetScriptButton(2, false);
    engine.RunFrames(20);
  }

  // Declared before the engine so that it is built first and destroyed last, and spans the
  // engine's whole life.
  LogCapture log;
  Engine engine{HeadlessConfig()};
};

TEST_F(TownAnimalsTest, WoodsMeshHoldsEverySpawnerAndAnimalAndStaysInTheWoods) {
  auto* surface = At("Woods/NavSurface").GetComponent<NavMeshSurface>();
  ASSERT_TRUE(surface->Mesh());
  EXPECT_FALSE(surface->BuildPending());
  const NavMesh& mesh = *surface->Mesh();
  Vec3 hit;
  for (const char* path :
       {"Woods/Animals/Spawner0", "Woods/Animals/Spawner1", "Woods/Animals/Spawner2",
        "Woods/Animals/Sheep", "Woods/Animals/Lamb", "Woods/Animals/Badger", "Woods/Spots/Pen"}) {
    const Vec3 p = At(path).GetTransform().Position();
    EXPECT_TRUE(mesh.SamplePosition(p, 1.0f, hit)) << path;
  }
  for (const char* path : {"Woods/Animals/Sheep", "Woods/Animals/Lamb", "Woods/Animals/Badger"})
    EXPECT_TRUE(At(path).GetComponent<NavMeshAgent>()->IsOnNavMesh()) << path;
  // These points lie outside the woods, so no mesh may be found within 1 m of them.
  for (const Vec3& outside : {Vec3(0, 0, 0), Vec3(-60, 0, 60), Vec3(-20, 0, -60)})
    EXPECT_FALSE(mesh.SamplePosition(outside, 1.0f, hit)) << outside.x << " " << outside.z;
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TownAnimalsTest, BadgerOnTheTrailFaintsInCoinsAfterThreeBites) {
  GameObject& badgerObject = At("Woods/Animals/Badger");
  auto* badger = badgerObject.GetComponent<SceneWildAnimalAction>();
  ASSERT_NE(badger, nullptr);
  EXPECT_FLOAT_EQ(badger->life, 30);
  const int coins = PlayerPrefsKey::GetGameCoins();
  const float exp = Player::Instance->CurrentExp;
  const int level = Player::Instance->CurrentLevel;
  const Vec3 b = badgerObject.GetTransform().Position();
  // Up to six tries, since a bite may miss; the loop stops at the badger's death, so it is not
  // bitten again.
  for (int bite = 0; bite < 6 && !badger->Death; ++bite) {
    Teleport(b + Vec3(-1.1f, 0.05f, 0), 90);  // facing east, the badger before the mouth
    Bite();
  }
  EXPECT_TRUE(badger->Death);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 3);
  // Either a new level or 20 more experience passes, so a level-up that lowers CurrentExp does not
  // fail the test.
  EXPECT_TRUE(Player::Instance->CurrentLevel > level || Player::Instance->CurrentExp >= exp + 20);
}

TEST_F(TownAnimalsTest, BonesHydrantsAndLampsAreInPlace) {
  int bones = 0;
  for (auto* bone : engine.FindObjectsOfType<SceneBoneItem>()) {
    ++bones;
    EXPECT_EQ(bone->GetGameObject().Layer(), LayerMask::NameToLayer("Reward"));
  }
  EXPECT_EQ(bones, 8);
  const Vec3 first = At("CentreSquare/Bones/Bone0").GetTransform().Position();
  EXPECT_NEAR(first.x, 0, 1e-3f);
  EXPECT_NEAR(first.z, -8, 1e-3f);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(At("MainStreet/Spots/Hydrant" + std::to_string(i) + "/Hydrant")
                  .GetComponent<SceneFireHydrantAction>(),
              nullptr);

  // Every lamp follows the sky's dusk and dawn.
  auto* sky = engine.FindObjectOfType<SkySystem>();
  auto lamps = engine.FindObjectsOfType<SceneLampPost>();
  ASSERT_GT(lamps.size(), 20u);
  // Fires the event directly instead of waiting for dusk. No frame runs before the check, so the
  // lamps must switch within the call.
  sky->onNightBegan.Invoke();
  for (auto* lamp : lamps) EXPECT_TRUE(lamp->isBright) << lamp->GetGameObject().Path();
  sky->onDayBegan.Invoke();
  for (auto* lamp : lamps) EXPECT_FALSE(lamp->isBright) << lamp->GetGameObject().Path();
}

}  // namespace
}  // namespace pt::test
