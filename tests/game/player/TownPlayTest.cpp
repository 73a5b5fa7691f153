#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/player/OutDoorLoadDogs.h"
#include "packages/camera_rig/CameraBrain.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

// The whole way a player goes: boot, the menu's Play button, the loading screen, the town, and
// the dog walking, turning and jumping there with the camera behind it.
class TownPlayTest : public DogWorld {
 protected:
  bool RunUntil(const std::string& scene, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.Frame();
      if (engine.ActiveScene() && engine.ActiveScene()->Name() == scene) return true;
    }
    return false;
  }
};

TEST_F(TownPlayTest, PlayButtonLeadsToTheTownWhereTheStickWalksTheDog) {
  LogCapture log;
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  ASSERT_TRUE(RunUntil("GameScene"));
  engine.Frame();
  GameObject* play = engine.FindObject("Canvas/PlayButton");
  ASSERT_NE(play, nullptr);
  std::string why;
  ASSERT_TRUE(engine.GetService<EventSystem>().Click(*play, why)) << why;
  ASSERT_TRUE(RunUntil("Town"));
  log.Clear();  // the screens before have tests of their own
  Frames(15);

  GameObject* dog = engine.FindObject("Spawn/Animal");
  ASSERT_NE(dog, nullptr);
  move = dog->GetComponent<PlayerMoveController>();
  const Vec3 start = dog->GetTransform().Position();
  const Vec3 facing = dog->GetTransform().Forward();
  EXPECT_TRUE(move->isGround);

  Stick(Vec2(0, 1));  // thirty metres of open square and street ahead
  Frames(60);
  const Vec3 walked = dog->GetTransform().Position() - start;
  EXPECT_NEAR(glm::dot(walked, facing), 20.0f, 2.0f);  // two seconds at 10 units a second
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "Run");

  // The camera is behind the dog and looks at it.
  auto* brain = engine.FindObjectOfType<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  const Transform& cam = brain->GetTransform();
  const Vec3 toDog = dog->GetTransform().Position() - cam.Position();
  EXPECT_GT(glm::dot(glm::normalize(toDog), facing), 0.7f);
  EXPECT_GT(glm::dot(cam.Forward(), glm::normalize(toDog)), 0.9f);

  Stick(Vec2(1, 1));  // a right turn while running: the corner reads as a unit diagonal
  Frames(30);
  EXPECT_NEAR(glm::degrees(std::acos(
                  glm::clamp(glm::dot(dog->GetTransform().Forward(), facing), -1.0f, 1.0f))),
              30 * 2.0f * std::sqrt(0.5f), 0.5f);
  Stick(Vec2(0));
  Frames(10);
  const float ground = dog->GetTransform().Position().y;
  Release(1);
  Frames(5);
  EXPECT_GT(dog->GetTransform().Position().y, ground + 0.3f);
  Frames(40);
  EXPECT_NEAR(dog->GetTransform().Position().y, ground, 0.1f);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace pt::test
