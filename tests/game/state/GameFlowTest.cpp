/*
 * Walks through the opening scenes as a player would, with one click on the play button between
 * the two legs. RunUntil steps the engine and gathers the scenes passed and the highest loading
 * bar value, which the test compares after each leg. Both records carry over between calls, so
 * they are cleared before the second leg.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefsService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/state/LoadingSceneManager.h"
#include "tests/game/state/StateFixtures.h"

namespace {

// The game's own first scenes, from the boot scene to the town.
class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::ResetGameStatics(); }
  void TearDown() override { state_test::ResetGameStatics(); }

  // Frames until `scene` is active; the scenes passed through on the way are recorded.
  bool RunUntil(const std::string& scene, int limit = 150) {
    // The default limit is 5 s of game time. The scene is looked at before each step, so reaching
    // it returns without running another frame.
    for (int i = 0; i < limit; ++i) {
      const std::string& now = engine.Scenes().ActiveSceneName();
      // Only a change is recorded, so a scene that stays active for many frames appears once.
      if (visited.empty() || visited.back() != now) visited.push_back(now);
      if (now == scene) return true;
      // Scenes without a loader leave the peak as it was.
      if (auto* loader = engine.FindObjectOfType<LoadingSceneManager>())
        maxBar = std::max(maxBar, loader->BarValue());
      engine.Frame();
    }
    return false;
  }

  pt::Engine engine{pt::test::HeadlessConfig()};
  std::vector<std::string> visited;
  float maxBar = 0;
};

TEST_F(GameFlowTest, BootFillsTheBarOnTheWayToTheMenuAndPlayLeadsToTown) {
  pt::test::LogCapture log;
  ASSERT_EQ(engine.GetSettings().Scenes().front().name, "Boot");
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  ASSERT_TRUE(RunUntil("GameScene"));
  EXPECT_EQ(visited, (std::vector<std::string>{"Boot", "LoadScreen", "GameScene"}));
  EXPECT_EQ(maxBar, 1.0f);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // The boot scene's audio manager came along; the menu's own copy removed itself.
  ASSERT_TRUE(AudioManager::main);
  EXPECT_EQ(engine.FindObjectsOfType<AudioManager>().size(), 1u);
  EXPECT_TRUE(AudioManager::main->backgroundSource->IsPlaying());

  // RunUntil stopped as soon as the menu was active, so this gives the menu a frame before the
  // click.
  engine.Frame();
  pt::GameObject* play = engine.FindObject("Canvas/PlayButton");
  ASSERT_NE(play, nullptr);
  std::string why;
  ASSERT_TRUE(engine.GetService<pt::EventSystem>().Click(*play, why)) << why;
  EXPECT_TRUE(AudioManager::main->buttonSource->IsPlaying());
  // The click has set the target already, before the next frame runs.
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Town");

  visited.clear();
  maxBar = 0;
  ASSERT_TRUE(RunUntil("Town"));
  EXPECT_EQ(visited, (std::vector<std::string>{"GameScene", "LoadScreen", "Town"}));
  EXPECT_EQ(maxBar, 1.0f);

  pt::PrefsStore& store = engine.GetService<pt::PrefsService>().Store();
  // State 2 means selected: the first launch gave the player dog 0.
  EXPECT_EQ(store.GetInt("StateDog_0"), 2);
}

}  // namespace
