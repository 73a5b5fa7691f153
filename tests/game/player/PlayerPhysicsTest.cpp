// The dog's body in the physics world: it stops when it dies, and a small dog in a scene
// without a small camera rig keeps the normal one.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/physics/Rigidbody.h"
#include "game/player/OutDoorLoadDogs.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

using PlayerPhysicsTest = DogWorld;

// A dog that dies while running stops where it fell instead of gliding on during the death
// animation; it keeps falling if it died in the air.
TEST_F(PlayerPhysicsTest, DeathStopsTheRunningDog) {
  Ground();
  GameObject* dog = Dog();
  Frames(5);
  Stick(Vec2(0, 1));
  Frames(20);
  auto* body = dog->GetComponent<Rigidbody>();
  ASSERT_GT(glm::length(Vec2(body->Velocity().x, body->Velocity().z)), 5.0f);
  move->Death();
  const Vec3 fell = dog->GetTransform().Position();
  Frames(30);
  const Vec3 now = dog->GetTransform().Position();
  EXPECT_LT(glm::length(Vec2(now.x - fell.x, now.z - fell.z)), 0.3f);
}

// A jump made while pushing against a wall or the side of a bench rises as high as one in the
// open: the dog's capsule slides along steep surfaces instead of rubbing its upward speed away.
TEST_F(PlayerPhysicsTest, JumpBesideAWallRisesAsInTheOpen) {
  Ground();
  struct Case {
    const char* name;
    Vec3 size;  // of the obstacle in front of the dog (none when zero)
  };
  float open = 0;
  for (const Case& c : {Case{"open", Vec3(0)}, Case{"wall", Vec3(4, 3, 0.4f)},
                        Case{"bench", Vec3(2, 0.5f, 0.4f)}}) {
    GameObject* wall =
        c.size.x > 0 ? Block(c.name, Vec3(0, c.size.y * 0.5f, 1.1f), c.size) : nullptr;
    GameObject* dog = Dog();
    Frames(5);
    Stick(Vec2(0, 1));  // forward (+z), into the obstacle
    Frames(20);
    const float start = dog->GetTransform().Position().y;
    Release(1);
    float top = start;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      top = std::max(top, dog->GetTransform().Position().y);
    }
    Stick(Vec2(0));
    const float rise = top - start;
    if (!wall) open = rise;
    EXPECT_GT(rise, 0.6f) << c.name;
    EXPECT_NEAR(rise, open, 0.05f) << c.name;
    engine.Destroy(dog);
    if (wall) engine.Destroy(wall);
    Frames(1);
  }
}

// A small dog needs the small rig; in a scene without one it keeps the normal rig, with a
// warning, instead of being left without a camera.
TEST(SmallDogRig, SmallDogWithoutASmallRigKeepsTheNormalOne) {
  namespace fs = std::filesystem;
  const fs::path assets = TempFolder();
  fs::copy_file(fs::path(HeadlessConfig().assetsPath) / "settings.json", assets / "settings.json");
  fs::create_directories(assets / "templates/OutDoor");
  std::ofstream(assets / "templates/OutDoor/Animal.json")
      << R"({"object": {"name": "Small", "components": [{"type": "PlayerMoveController",
             "fields": {"isSmall": true}}]}})";
  EngineConfig config = HeadlessConfig();
  config.assetsPath = assets.string();
  for (bool withSmallRig : {false, true}) {
    SCOPED_TRACE(withSmallRig ? "with a small rig" : "without a small rig");
    PlayerPrefsKey::ResetRunTimeFields();
    Engine engine{config};
    LogCapture log;
    GameObject* spawn = engine.CreateObject("Spawn");
    auto* normal = engine.CreateObject("CameraRig")->AddComponent<StateDrivenCamera>();
    StateDrivenCamera* small =
        withSmallRig ? engine.CreateObject("CameraRigSmall")->AddComponent<StateDrivenCamera>()
                     : nullptr;
    GameObject* holder = engine.CreateObject("Spawner");
    holder->SetActive(false);
    auto* spawner = holder->AddComponent<OutDoorLoadDogs>();
    spawner->playerParent = &spawn->GetTransform();
    spawner->cameraDriven = normal;
    spawner->cameraDrivenSmall = small;
    holder->SetActive(true);
    ASSERT_NE(spawner->player.Get(), nullptr);
    auto* move = spawner->player->GetComponent<PlayerMoveController>();
    StateDrivenCamera* used = withSmallRig ? small : normal;
    EXPECT_EQ(move->cameraDriven.Get(), used);
    EXPECT_TRUE(used->GetGameObject().ActiveSelf());
    EXPECT_EQ(used->GetFollow(), &spawner->player->GetTransform());
    EXPECT_EQ(normal->GetGameObject().ActiveSelf(), !withSmallRig);
    EXPECT_EQ(log.Contains("no small camera rig"), !withSmallRig);
  }
  PlayerPrefsKey::ResetRunTimeFields();
}

}  // namespace
}  // namespace pt::test
