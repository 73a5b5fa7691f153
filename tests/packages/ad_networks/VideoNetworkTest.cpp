/*
 * Pins down the video network, which reports to listener objects where the primary one uses
 * callbacks. A test initialises, loads a placement, waits until it is ready, shows it and then
 * compares the journal's lines, whose frame numbers fix both the order and the timing. Rewarded
 * videos can be closed at once, while the skippable one offers Skip after a wait and Close at its
 * end. Completions and counts are read back through Dump, which keeps them across the shows of one
 * test.
 */
#include <gtest/gtest.h>

#include "tests/packages/ad_networks/AdTestSupport.h"

namespace ads_test {
namespace {

using Lines = std::vector<std::string>;

class VideoNetworkTest : public AdNetworksTest {
 protected:
  void Ready(const std::string& placement) {
    // Called again by tests that need a second ad, so repeated initialisation must leave loading
    // possible.
    Video().Initialize("1234567", false, journal);
    Video().Load(placement, journal);
    RunUntil([&] { return Video().IsReady(placement); });
    // Drops the lines for initialisation and loading, so that a test can compare the whole list
    // with the events of its show.
    journal->lines.clear();
  }
};

TEST_F(VideoNetworkTest, LoadsWaitForInitialisationAndReportEveryKindOfFailureByName) {
  struct Case {
    const char* name;
    bool initFails;
    double fillRate, loadErrorRate, loadDelay;
    const char* placement;
    Lines expected;
  };
  // The clock runs at 30 frames per second: initialisation ends at 15 and a 1 s load at 45. An
  // unknown placement and a failed start are answered one frame after initialisation, with no load
  // delay. A delay of 40 s would end at 1215, but the load gives up 30 s after initialisation, at
  // 15 + 900 = 915.
  const Case cases[] = {
      {"fill", false, 1, 0, 1, "video", {"15 init", "45 loaded video"}},
      {"no fill", false, 0, 0, 1, "video", {"15 init", "45 load failed video NO_FILL"}},
      {"error", false, 1, 1, 1, "video", {"15 init", "45 load failed video INTERNAL_ERROR"}},
      {"unknown placement",
       false,
       1,
       0,
       1,
       "banner",
       {"15 init", "16 load failed banner INVALID_ARGUMENT"}},
      {"too slow", false, 1, 0, 40, "video", {"15 init", "915 load failed video TIMEOUT"}},
      {"no start",
       true,
       1,
       0,
       1,
       "video",
       {"15 init failed INTERNAL_ERROR The network failed to initialize.",
        "16 load failed video NOT_INITIALIZED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pt::ads::AdNetworksSettings settings;
    settings.video.initFails = c.initFails;
    settings.video.fillRate = c.fillRate;
    settings.video.loadErrorRate = c.loadErrorRate;
    settings.video.loadDelay = c.loadDelay;
    pt::Engine fresh{pt::test::HeadlessConfig()};
    auto* listener = fresh.CreateObject("Journal")->AddComponent<Journal>();
    auto& networks = fresh.SetService(std::make_unique<pt::ads::AdNetworks>(fresh, settings));
    networks.Video().Initialize("1234567", false, listener);
    networks.Video().Load(c.placement, listener);
    // Goes past the timeout at 915. As whole lists are compared, a second answer to the same load
    // within these frames would fail the case.
    fresh.RunFrames(1000);
    EXPECT_EQ(listener->lines, c.expected);
  }
}

TEST_F(VideoNetworkTest, ARewardedVideoCompletesOnlyWhenWatchedToItsEnd) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    Ready("rewardedVideo");
    int start = Frame();
    Video().Show("rewardedVideo", journal);
    // The ad is used up by the call itself, before it appears in the next frame.
    EXPECT_FALSE(Video().IsReady("rewardedVideo"));
    engine.Frame();
    ASSERT_TRUE(Networks().CanClose());
    // 180 frames are the video's 6 s. Without them Close comes in the first frame and the result
    // is SKIPPED.
    if (watched) engine.RunFrames(180);
    Press("Close");
    engine.Frame();
    std::string s = std::to_string(start + 1), end = std::to_string(Frame());
    // The order counts: the game is paused before it hears of the start, and is running with focus
    // again when it hears of the completion.
    EXPECT_EQ(journal->lines,
              (Lines{s + " app pause", s + " app focus-lost", s + " start rewardedVideo",
                     end + " app resume", end + " app focus",
                     end + " complete rewardedVideo " + (watched ? "COMPLETED" : "SKIPPED")}));
  }
  auto dump = Networks().Dump()["video"];
  // Both passes went to the same network, so the list holds one entry for each, in order, and one
  // of them earned a reward.
  EXPECT_EQ(dump["completions"]["rewardedVideo"], (nlohmann::json{"SKIPPED", "COMPLETED"}));
  EXPECT_EQ(dump["rewardsGranted"], 1);
}

TEST_F(VideoNetworkTest, TheSkippableVideoOffersSkipAfterItsWaitAndCloseAtItsEnd) {
  Ready("video");
  Video().Show("video", journal);
  // The first frame brings the video up and 89 more make 2.97 s. The single frame run after the
  // click makes it 3 s, which is when Skip appears.
  engine.RunFrames(90);  // up from the first of them: 2.97 s
  EXPECT_FALSE(Press("Skip"));
  EXPECT_FALSE(Press("Close"));
  EXPECT_TRUE(Press("LearnMore"));
  engine.Frame();
  EXPECT_EQ(journal->lines.back(), std::to_string(Frame()) + " click video");
  ASSERT_TRUE(Press("Skip"));
  engine.Frame();
  EXPECT_EQ(journal->lines.back(), std::to_string(Frame()) + " complete video SKIPPED");

  Ready("video");
  Video().Show("video", journal);
  // One frame to come up and 180 to play the 6 s; by then Close has taken the place of Skip.
  engine.RunFrames(181);
  EXPECT_FALSE(Press("Skip")) << "the video has ended";
  ASSERT_TRUE(Press("Close"));
  engine.Frame();
  EXPECT_EQ(journal->lines.back(), std::to_string(Frame()) + " complete video COMPLETED");
}

TEST_F(VideoNetworkTest, ShowsFailWithoutCoveringTheGame) {
  // Not initialised yet.
  Video().Show("video", journal);
  engine.Frame();
  EXPECT_EQ(journal->lines, Lines{"1 show failed video NOT_INITIALIZED"});
  Ready("rewardedVideo");
  // Just rewardedVideo was loaded, so readiness is kept for each placement separately.
  Video().Show("video", journal);
  engine.Frame();
  EXPECT_EQ(journal->lines.back(), std::to_string(Frame()) + " show failed video NOT_READY");
  Video().Show("rewardedVideo", journal);
  // The first call has taken the screen, and the second is refused in the same frame. That line
  // comes last, after those of the start.
  Video().Show("rewardedVideo", journal);
  engine.Frame();
  EXPECT_EQ(journal->lines.back(),
            std::to_string(Frame()) + " show failed rewardedVideo ALREADY_SHOWING");
  Press("Close");
  engine.Frame();

  Video().Behaviour().showErrorRate = 1;
  Ready("rewardedVideo");
  Video().Show("rewardedVideo", journal);
  engine.Frame();
  // The list holds this one line: with no "app pause" in it, the game was never covered.
  EXPECT_EQ(journal->lines,
            (Lines{std::to_string(Frame()) + " show failed rewardedVideo VIDEO_PLAYER_ERROR"}));
  EXPECT_FALSE(Video().IsReady("rewardedVideo")) << "a failed show uses the ad up";
  EXPECT_FALSE(Overlay("FullScreen")->ActiveInHierarchy());
}

TEST_F(VideoNetworkTest, ADestroyedListenerIsDroppedWithoutACall) {
  Ready("rewardedVideo");
  auto* other = engine.CreateObject("Other")->AddComponent<Journal>();
  Video().Show("rewardedVideo", other);
  engine.Frame();
  // The component goes while its video is still up, so the close has nobody to tell. The
  // completion is recorded all the same, and the screen is freed.
  engine.Destroy(&other->GetGameObject());
  Press("Close");
  engine.RunFrames(2);
  EXPECT_EQ(Networks().Dump()["video"]["completions"]["rewardedVideo"], nlohmann::json{"SKIPPED"});
  EXPECT_FALSE(Networks().FullScreenBusy());
}

TEST_F(VideoNetworkTest, FillIsDrawnFromTheNetworksOwnSourceSoTheGamesDrawsDoNotShiftIt) {
  auto fills = [this](bool gameDraws) {
    pt::ads::AdNetworksSettings settings;
    settings.video.fillRate = 0.5;
    // Installs new networks for each run, so the second pattern does not carry on from the draws
    // of the first.
    Install(settings);
    engine.GetRandom().Seed(1);
    Video().Initialize("1234567", false, journal);
    engine.RunFrames(20);
    std::string pattern;
    for (int i = 0; i < 16; ++i) {
      // The one difference between the runs: an extra draw from the engine's source before each
      // load.
      if (gameDraws) engine.GetRandom().Range(0, 2);
      journal->lines.clear();
      Video().Load("video", journal);
      // A load takes 30 frames, and one more leaves room for its answer before the next load.
      engine.RunFrames(31);
      // "loaded" does not occur in "load failed", so this search alone tells a fill from a
      // refusal.
      pattern += journal->lines.size() == 1 && journal->lines[0].find("loaded") != std::string::npos
                     ? 'F'
                     : '-';
    }
    return pattern;
  };
  std::string plain = fills(false);
  EXPECT_EQ(plain, fills(true));
  // Guards against a pattern of one kind, which would match in both runs without showing any draw
  // at all.
  EXPECT_NE(plain.find('F'), std::string::npos);
  EXPECT_NE(plain.find('-'), std::string::npos);
}

TEST_F(VideoNetworkTest, TheDumpShowsWhatTheGameSet) {
  // Set before Initialize, and still in the dump afterwards.
  Video().SetMetaData("privacy", "mode", "app");
  Ready("video");
  Video().Show("video", journal);
  engine.RunFrames(31);
  auto dump = Networks().Dump()["video"];
  EXPECT_EQ(dump["initialized"], true);
  EXPECT_EQ(dump["metadata"], (nlohmann::json{{"privacy", {{"mode", "app"}}}}));
  EXPECT_EQ(dump["gameId"], "1234567");
  EXPECT_EQ(dump["testMode"], false);
  EXPECT_EQ(dump["loads"], (nlohmann::json{{"video", 1}}));
  EXPECT_EQ(dump["shows"], (nlohmann::json{{"video", 1}}));
  EXPECT_EQ(dump["showing"]["placement"], "video");
  // The first of the 31 frames brings the video up and 30 more make 1 s. The tolerance allows for
  // rounding in adding up steps of 1/30.
  EXPECT_NEAR(dump["showing"]["elapsed"].get<double>(), 1.0, 1e-9);
}

}  // namespace
}  // namespace ads_test
