#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/LoadingSceneManager.h"
#include "tests/game/state/StateFixtures.h"

namespace {

using pt::test::LogCapture;

class LoadingScreenTest : public ::testing::Test {
 public:
  // One frame of what the player sees.
  struct Sample {
    double time;
    std::string scene;
    float bar;
    float fader;
    float barImage;  // the bar image's fill, also when a slider is the bar
  };

 protected:
  void SetUp() override { state_test::ResetGameStatics(); }
  void TearDown() override { state_test::ResetGameStatics(); }

  LoadingSceneManager* Loader() { return engine.FindObjectOfType<LoadingSceneManager>(); }
  pt::Image* ImageOn(const std::string& path) {
    pt::GameObject* o = engine.FindObject(path);
    return o ? o->GetComponent<pt::Image>() : nullptr;
  }

  // Runs until the active scene is no longer `screen` (or `limit` frames), sampling the bar
  // and the fader after every frame.
  std::vector<Sample> RunThrough(const std::string& screen, int limit = 120) {
    LoadingSceneManager* loader = Loader();
    pt::Handle<pt::Image> fader = loader->Fader;
    pt::Handle<pt::Slider> slider = loader->slider;
    pt::Handle<pt::Image> barImage(ImageOn("Bar"));
    std::vector<Sample> out;
    for (int i = 0; i < limit && engine.Scenes().ActiveSceneName() == screen; ++i) {
      engine.Frame();
      Sample s{engine.GetTime().GameTime(), engine.Scenes().ActiveSceneName(), -1, -1, -1};
      if (s.scene == screen) {
        s.barImage = barImage->FillAmount();
        s.bar = slider ? slider->GetValue() : s.barImage;
        s.fader = fader->color.a;
      }
      out.push_back(s);
    }
    return out;
  }

  pt::Engine engine{state_test::FixtureConfig()};
};

// An instant load still shows the bar filling at its own pace, then the fade, then the switch.
void ExpectBarFadeWaitSwitch(const std::vector<LoadingScreenTest::Sample>& frames) {
  ASSERT_FALSE(frames.empty());
  ASSERT_EQ(frames.back().scene, "Target");
  const float step = 2.0f / 30.0f;  // ProgressBarSpeed x frame time
  float previous = 0;
  size_t full = frames.size(), faded = frames.size();
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    const auto& f = frames[i];
    EXPECT_GE(f.bar, previous) << "frame " << i;
    EXPECT_LE(f.bar - previous, step + 1e-5f) << "frame " << i;
    previous = f.bar;
    if (full == frames.size() && f.bar == 1.0f) full = i;
    if (faded == frames.size() && f.fader == 1.0f) faded = i;
    // No fade while the bar still fills.
    if (full == frames.size()) {
      EXPECT_EQ(f.fader, 0.0f) << "frame " << i;
    }
  }
  ASSERT_LT(full, frames.size());
  double firstMove = 0;
  for (const auto& f : frames)
    if (f.bar > 0) {
      firstMove = f.time - 1.0 / 30.0;
      break;
    }
  // 0 to 1 at 2 units a second: half a second of bar.
  EXPECT_NEAR(frames[full].time - firstMove, 0.5, 1.0 / 30.0 + 1e-6);
  // The fade to black takes 0.2 s and is complete on the last frame shown.
  ASSERT_LT(faded, frames.size() - 1);
  EXPECT_NEAR(frames[faded].time - frames[full].time, 0.2, 1.0 / 30.0 + 1e-6);
  EXPECT_EQ(frames[frames.size() - 2].fader, 1.0f);
  for (size_t i = full + 1; i < faded; ++i) {
    EXPECT_GT(frames[i].fader, frames[i - 1].fader);
    EXPECT_LT(frames[i].fader, 1.0f);
  }
  // The wait of 0.2 s after the fade starts; the switch comes at the frame after it.
  double switched = frames.back().time;
  EXPECT_GE(switched - frames[full].time, 0.2 + 1.0 / 30.0 - 1e-6);
  EXPECT_LE(switched - frames[full].time, 0.2 + 3.0 / 30.0 + 1e-6);
}

TEST_F(LoadingScreenTest, ImageBarFillsFadesAndSwitches) {
  PlayerPrefsKey::_sceneToLoad = "Target";
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("LoadScreen"));
  EXPECT_EQ(ImageOn("Bar")->FillAmount(), 0.7f);  // as the scene left it, until the first update
  engine.GetTime().SetTimeScale(0.5f);            // the screen runs at full speed regardless
  auto frames = RunThrough("LoadScreen");
  EXPECT_EQ(frames.front().bar, 0.0f);
  ExpectBarFadeWaitSwitch(frames);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  // The target stays for a later visit.
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Target");
}

TEST_F(LoadingScreenTest, WithASliderTheBarImageIsIgnored) {
  PlayerPrefsKey::_sceneToLoad = "Target";
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("SliderLoadScreen"));
  auto frames = RunThrough("SliderLoadScreen");
  // The image is never touched: it keeps what the scene gave it.
  for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i].barImage, 0.3f) << i;
  EXPECT_EQ(frames.front().bar, 0.0f);
  ExpectBarFadeWaitSwitch(frames);
}

TEST_F(LoadingScreenTest, WithoutAutoLoadingTheScreenNeverLeaves) {
  PlayerPrefsKey::_sceneToLoad = "Target";
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("ManualLoadScreen"));
  engine.RunFrames(300);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "ManualLoadScreen");
  EXPECT_EQ(ImageOn("Bar")->FillAmount(), 0.25f);
  EXPECT_EQ(Loader()->Fader->color.a, 0.0f);
  EXPECT_FALSE(Loader()->_asyncOperation);
  EXPECT_FALSE(engine.Scenes().HasPending());
}

TEST_F(LoadingScreenTest, WithoutFaderOrBarTheSwitchKeepsItsTiming) {
  PlayerPrefsKey::_sceneToLoad = "Target";
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("BarlessLoadScreen"));
  int frames = 0;
  while (frames < 120 && engine.Scenes().ActiveSceneName() == "BarlessLoadScreen") {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Target");
  // Half a second of bar, then the 0.2 s wait.
  EXPECT_GE(engine.GetTime().GameTime(), 0.7);
  EXPECT_LE(engine.GetTime().GameTime(), 0.7 + 4.0 / 30.0 + 1e-6);
}

TEST_F(LoadingScreenTest, ATargetThatIsNoSceneFallsBackToTheMenu) {
  for (std::string target : {"NoSuchScene", ""}) {
    LogCapture log;
    PlayerPrefsKey::_sceneToLoad = target;
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("LoadScreen"));
    engine.RunFrames(60);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GameScene") << "'" << target << "'";
    EXPECT_TRUE(log.Contains("'" + target + "' is not a scene of the build")) << target;
    EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, target);
  }
}

TEST_F(LoadingScreenTest, ATargetThatCannotBeReadFallsBackToTheMenuAfterTheFade) {
  for (std::string target : {"Broken", "Missing"}) {
    LogCapture log;
    PlayerPrefsKey::_sceneToLoad = target;
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("LoadScreen"));
    engine.RunFrames(60);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GameScene") << target;
    EXPECT_TRUE(log.Contains("'" + target + "' cannot be loaded")) << target;
  }
}

TEST_F(LoadingScreenTest, ApproachLandsExactlyOnTheTarget) {
  struct Case {
    float from, to, amount, result;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 0.25f, 0.25f},
                                         {0.9f, 1, 0.25f, 1},
                                         {1, 0, 0.25f, 0.75f},
                                         {0.1f, 0, 0.25f, 0},
                                         {0.5f, 0.5f, 0.25f, 0.5f},
                                         {0.3f, 0.6f, 0, 0.3f}})
    EXPECT_EQ(LoadingSceneManager::Approach(c.from, c.to, c.amount), c.result)
        << c.from << " -> " << c.to << " by " << c.amount;
}

TEST_F(LoadingScreenTest, FaderOnFadesToBlackAndBackToClear) {
  PlayerPrefsKey::_sceneToLoad = "Target";
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("ManualLoadScreen"));
  engine.Frame();
  pt::Image* fader = Loader()->Fader.Get();
  fader->color = pt::Vec4(0.2f, 0.4f, 0.6f, 0);
  fader->GetGameObject().SetActive(false);
  Loader()->FaderOn(true, 0.2f);
  EXPECT_TRUE(fader->GetGameObject().ActiveSelf());
  engine.RunFrames(8);
  EXPECT_EQ(fader->color, pt::Vec4(0, 0, 0, 1));
  Loader()->FaderOn(false, 0.2f);
  engine.RunFrames(8);
  EXPECT_EQ(fader->color, pt::Vec4(0, 0, 0, 0));
}

}  // namespace
