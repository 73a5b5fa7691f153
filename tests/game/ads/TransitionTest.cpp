/*
 * Checks what MobileAdsManager does when a player moves from one scene to the next: which advert
 * reaches the screen and when the next scene loads. A table of cases withdraws chosen adverts
 * after they have loaded, fixes the random draw through a seed, then steps the engine frame by
 * frame around the closing of the advert. Two further tests make the show itself fail: after a
 * failed video the player stays in the old scene, while after a failed interstitial the next scene
 * still loads.
 */
#include "tests/game/ads/AdsFixtures.h"

namespace ads_test {
namespace {

// A seed whose first draw from {0, 1} is `draw`.
uint64_t SeedFor(int draw) {
  // Seeds are tried from 1 upwards, so each run of the tests gets the same one. `draw` must be 0
  // or 1, or the loop does not end.
  for (uint64_t seed = 1;; ++seed)
    if (pt::Random(seed).Range(0, 2) == draw) return seed;
}

enum class Loads { AtOnce, AfterClose, Never };

struct Case {
  const char* name;
  bool gateOpen;
  int draw;
  bool video, interstitial, rewarded;  // ready before the transition
  const char* next;
  const char* shows;  // the ad unit or placement on the screen, "" for none
  Loads loads;
  bool requestsInterstitial;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class TransitionTest : public AdsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TransitionTest, ShowsOneAdvertAndLoadsTheNextSceneWhenItEnds) {
  const Case& c = GetParam();
  // The gate depends on the date, so the clock is set back before the manager starts.
  if (!c.gateOpen) {
    pt::DateTime before;
    ASSERT_TRUE(pt::DateTime::Parse("2022-03-20 12:00:00", before));
    engine.Clock().SetFixedStart(before);
  }
  MobileAdsManager& m = Start();
  UntilLoaded();
  // Adverts are withdrawn only after loading has finished; a load still under way could make them
  // ready again.
  if (!c.video) m._DefaultAdReady = false;
  if (!c.interstitial) m.interstitial.reset();
  if (!c.rewarded) m.rewardedAd.reset();
  // Start() has already asked for interstitials, so the transition's own request is counted as the
  // difference from here.
  int requests = Dump()["primary"]["loads"]["interstitial"];
  // Seeded right before the call, so that the transition's choice is the first draw. With both
  // ready, 0 picks the video and 1 the interstitial.
  engine.GetRandom().Seed(SeedFor(c.draw));

  m.ShowInterstitialAds(c.next);
  EXPECT_EQ(m.NextSceneName, c.next);
  EXPECT_EQ(Dump()["primary"]["loads"]["interstitial"].get<int>() - requests,
            c.requestsInterstitial ? 1 : 0);
  EXPECT_EQ(engine.Scenes().HasPending(), c.loads == Loads::AtOnce);
  engine.Frame();
  EXPECT_EQ(Showing(), c.shows);
  engine.RunFrames(6);
  if (c.loads == Loads::AtOnce) {
    EXPECT_EQ(Scene(), c.next);
    return;
  }
  EXPECT_EQ(Scene(), "Alpha");
  if (*c.shows) {
    CloseWhenOffered();
    EXPECT_FALSE(engine.Scenes().HasPending()) << "nothing before the close arrives";
    engine.Frame();
    // A plain load (after the video) switches in this very frame; a background one is under way.
    EXPECT_EQ(engine.Scenes().HasPending() || Scene() != "Alpha", c.loads == Loads::AfterClose);
  }
  engine.RunFrames(6);
  // A case with Loads::Never stays in Alpha even after its advert has closed.
  EXPECT_EQ(Scene(), c.loads == Loads::AfterClose ? c.next : "Alpha");
  EXPECT_EQ(Showing(), "");
}

// gate, draw, video, interstitial, rewarded ready; next scene; what shows; when it loads; whether
// a new interstitial is asked for.
INSTANTIATE_TEST_SUITE_P(
    Rule, TransitionTest,
    ::testing::Values(
        Case{"GateClosed", false, 0, true, true, true, "Beta", "", Loads::AtOnce, false},
        Case{"DrawZeroShowsTheVideo", true, 0, true, true, true, "Beta", "video", Loads::AfterClose,
             false},
        Case{"DrawOneShowsTheInterstitial", true, 1, true, true, true, "Beta", "interstitial-unit",
             Loads::AfterClose, false},
        Case{"NoVideoShowsTheInterstitial", true, 0, false, true, true, "Beta", "interstitial-unit",
             Loads::AfterClose, false},
        Case{"NoInterstitialShowsTheVideo", true, 1, true, false, true, "Beta", "video",
             Loads::AfterClose, true},
        Case{"OnlyTheRewardedAdStandsIn", true, 1, false, false, true, "Beta", "rewarded-unit",
             Loads::AfterClose, false},
        Case{"NothingReadyLoadsAtOnce", true, 0, false, false, false, "Beta", "", Loads::AtOnce,
             true},
        Case{"NothingReadyAndNoScene", true, 0, false, false, false, "", "", Loads::Never, true},
        Case{"AnInterstitialWithoutAScene", true, 1, true, true, true, "", "interstitial-unit",
             Loads::Never, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AVideoThatFailsToShowInATransitionLeavesThePlayerWhereTheyAre) {
  pt::ads::AdNetworksSettings settings;
  // A rate of 1 makes every video fail to show; the draw of 0 below makes sure the video is the
  // one picked.
  settings.video.showErrorRate = 1;
  MobileAdsManager& m = Start(settings);
  UntilLoaded();
  engine.GetRandom().Seed(SeedFor(0));
  m.ShowInterstitialAds("Beta");
  EXPECT_EQ(m.ReelAdsFinish, "MobileAdsManager");
  engine.RunFrames(10);
  EXPECT_EQ(Scene(), "Alpha");
  EXPECT_TRUE(
      log.Contains("Error showing Ad Unit video: VIDEO_PLAYER_ERROR - The video player failed."));
  EXPECT_EQ(m.ReelAdsFinish, "MobileAdsManager") << "left as it was";
  // One load at the start and one after the failure make 2.
  EXPECT_EQ(Dump()["video"]["loads"]["video"], 2) << "loaded again";
}

TEST_F(AdsTest, AnInterstitialThatFailsToShowStillLetsTheTransitionLoadItsScene) {
  pt::ads::AdNetworksSettings settings;
  settings.primary.showErrorRate = 1;
  MobileAdsManager& m = Start(settings);
  UntilLoaded();
  // Without a video the interstitial is chosen whatever the draw, so no seed is needed.
  m._DefaultAdReady = false;
  m.ShowInterstitialAds("Beta");
  engine.Frame();
  EXPECT_TRUE(log.Contains("Interstitial failed to show: The ad failed to show."));
  EXPECT_EQ(Dump()["primary"]["loads"]["interstitial"], 2) << "a new one was asked for";
  engine.RunFrames(6);
  EXPECT_EQ(Scene(), "Beta");
  // A handler left behind here would run again when a later interstitial closes.
  EXPECT_TRUE(m.InterstitialClosed.Subscribers().empty());
}

}  // namespace
}  // namespace ads_test
