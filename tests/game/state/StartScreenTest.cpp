/*
 * Loads the boot scene and follows StartScreen through its stages: device setup and the first
 * dog's save data during the load, then engine settings and the request for the first level in the
 * first update. The store is filled before the load where a test needs a returning player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/store/PrefsService.h"
#include "game/state/StartScreen.h"
#include "tests/game/state/StateFixtures.h"

namespace {

class StartScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::ResetGameStatics(); }
  void TearDown() override { state_test::ResetGameStatics(); }
  pt::Engine engine{state_test::FixtureConfig()};
  pt::PrefsStore& store = engine.GetService<pt::PrefsService>().Store();
};

TEST_F(StartScreenTest, BootSetsUpTheScreenAndOpensTheFirstLevel) {
  engine.App().SetSafeArea(pt::Rect{44, 0, 1192, 700});
  // Starts from a stopped clock, so the time scale of 1 checked later must come from StartScreen.
  engine.GetTime().SetTimeScale(0);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  // At creation: the safe area and the screen kept awake.
  EXPECT_EQ(PlayerPrefsKey::SafeArea, (pt::Rect{44, 0, 1192, 700}));
  EXPECT_EQ(engine.App().SleepTimeout(), -1);
  engine.Frame();  // first update: time scale, frame rate, scene request
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(engine.GetTime().TargetFrameRate(), 30);
  // The level has only been requested so far; the switch happens in the next frame.
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Boot");
  engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Target");
}

TEST_F(StartScreenTest, FirstLaunchOwnsAndSelectsDogZero) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  EXPECT_EQ(store.GetInt("StateDog_0", -1), 2);
  // The default of -1 tells a stored dog 0 from a key never written.
  EXPECT_EQ(store.GetInt("CurrentDog", -1), 0);
}

TEST_F(StartScreenTest, AnOwnedFirstDogIsLeftAsItIs) {
  // Owned (1) and selected (2) both count as already set up, so the current dog 3 must survive the
  // boot too.
  for (int state : {1, 2}) {
    store.SetInt("StateDog_0", state);
    store.SetInt("CurrentDog", 3);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
    EXPECT_EQ(store.GetInt("StateDog_0"), state);
    EXPECT_EQ(store.GetInt("CurrentDog"), 3);
  }
}

TEST_F(StartScreenTest, AFirstLevelOutsideTheBuildIsReportedAndBootStays) {
  pt::test::LogCapture log;
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  // Set after creation but before the first update, which is when the name is used.
  engine.FindObjectOfType<StartScreen>()->FirstLevel = "Nowhere";
  // One frame more than a valid level needs to open.
  engine.RunFrames(3);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Boot");
  EXPECT_TRUE(log.Contains("FirstLevel 'Nowhere' is not a scene of the build"));
}

}  // namespace
