/*
 * Drives the adverts manager through whole runs against simulated networks: start-up, the date
 * gate, banners, request timeouts, rewarded adverts and failures. The fixture sets up the networks
 * first and then creates the manager, after which the tests advance time by frames, 30 to the
 * second. Results are read from the manager's fields, the networks' dump of what was loaded and
 * shown, and the captured log. Many steps depend on exact frame counts, because loads and
 * callbacks arrive on later frames. The last test reads the game's real settings and template
 * instead.
 */
#include <fstream>

#include "engine/core/StateDump.h"
#include "tests/game/ads/AdsFixtures.h"

namespace ads_test {
namespace {

using pt::TextAnchor;

TEST_F(AdsTest, SetUpStartsBothNetworksAndRequestsEveryAdvertAtTheUpdateAfterInitialisation) {
  // Only the application identifier differs between the two runs, and the second one must turn on
  // the child-directed flag.
  for (auto [identifier, childDirected] :
       {std::pair{"com.pawtown.test", false}, std::pair{"com.brambleway.quillon", true}}) {
    SCOPED_TRACE(identifier);
    Reset();
    MobileAdsManager& m = Start({}, identifier);
    EXPECT_EQ(MobileAdsManager::Instance.Get(), &m);
    // Living in the persistent scene is what lets the manager outlast scene changes.
    EXPECT_EQ(m.GetGameObject().GetScene(), engine.PersistentScene());
    auto dump = Dump();
    EXPECT_EQ(dump["primary"]["mainThreadEvents"], true);
    EXPECT_EQ(dump["primary"]["childDirected"], childDirected);
    EXPECT_EQ(dump["video"]["metadata"], (nlohmann::json{{"privacy", {{"mode", "app"}}}}));
    EXPECT_EQ(dump["video"]["gameId"], "5012345");
    EXPECT_EQ(dump["video"]["testMode"], false);

    engine.RunFrames(15);  // both networks are up
    // The video network's adverts are requested as soon as it is up, but the primary network's
    // requests wait for the executor, so at this frame none of them has gone out.
    EXPECT_EQ(Dump()["primary"]["loads"], nlohmann::json::object());
    EXPECT_EQ(Dump()["video"]["loads"], (nlohmann::json{{"rewardedVideo", 1}, {"video", 1}}));
    engine.Frame();  // the executor's next frame
    EXPECT_EQ(Dump()["primary"]["loads"],
              (nlohmann::json{{"banner", 2}, {"interstitial", 1}, {"rewarded", 1}}));
    EXPECT_TRUE(log.Contains("RequestRewardedAd"));
    UntilLoaded();
    EXPECT_TRUE(m.IsInterstitialReady());
    EXPECT_TRUE(m.IsRewardedAdReady());
    EXPECT_TRUE(m.isDefaultAdReady());
    EXPECT_TRUE(m.isReelRewardedAdReady());
    // Loaded, but nobody asked to see them yet.
    EXPECT_EQ(Dump()["primary"]["banners"]["bottom"]["loaded"], true);
    EXPECT_EQ(Dump()["primary"]["banners"]["bottom"]["visible"], false);
  }
}

// Loads another scene and creates a second manager there, as a scene with its own manager would.
// The copy must go at once, without requesting anything or disturbing the first.
TEST_F(AdsTest, ASecondManagerRemovesItsOwnObjectAndTheFirstStaysTheInstance) {
  MobileAdsManager& first = Start();
  engine.Scenes().LoadScene("Beta");
  engine.Frame();
  pt::GameObject* copy = engine.CreateObject("Ads copy");
  copy->AddComponent<MobileAdsManager>();
  // Checked without running a frame: the copy's object is already dead when AddComponent returns.
  EXPECT_FALSE(copy->IsAlive());
  EXPECT_EQ(MobileAdsManager::Instance.Get(), &first);
  UntilLoaded();
  EXPECT_EQ(Dump()["primary"]["loads"]["interstitial"], 1) << "the copy asked for nothing";
  EXPECT_TRUE(first.IsInterstitialReady());

  // Gone, it reads null and a later manager takes over.
  engine.Destroy(&first.GetGameObject());
  EXPECT_FALSE(MobileAdsManager::Instance);
  auto* next = engine.CreateObject("Ads again")->AddComponent<MobileAdsManager>();
  EXPECT_EQ(MobileAdsManager::Instance.Get(), next);
}

TEST_F(AdsTest, TheGateHoldsEveryAdvertBackUntil23March2022At19AndLoadsStillHappen) {
  pt::DateTime start;
  ASSERT_TRUE(pt::DateTime::Parse("2022-03-23 18:59:58", start));
  // The clock is set before the manager exists, so its first requests already see a time before
  // the gate. The start is two seconds early: 50 frames reach about 18:59:59.7, and the 20 frames
  // further on pass 19:00.
  engine.Clock().SetFixedStart(start);
  MobileAdsManager& m = Start();
  UntilLoaded();  // 1.67 s: still before
  EXPECT_FALSE(m.AdsGateOpen());
  EXPECT_FALSE(m.IsInterstitialReady());
  EXPECT_FALSE(m.IsRewardedAdReady());
  EXPECT_FALSE(m.isDefaultAdReady());
  EXPECT_FALSE(m.isReelRewardedAdReady());
  auto loads = Dump()["primary"]["loads"];
  // Banners are not even requested while the gate is closed, whereas the other two kinds load so
  // that they are ready when it opens.
  EXPECT_FALSE(loads.contains("banner"));
  EXPECT_EQ(loads["interstitial"], 1);
  EXPECT_EQ(loads["rewarded"], 1);
  m.ShowBannerAds(TextAnchor::LowerCenter);
  EXPECT_FALSE(m.bannerViewDown);
  // With the gate closed no advert appears, but the scene change that goes with it must still
  // happen.
  m.ShowInterstitialAds("Beta");
  EXPECT_EQ(Showing(), "");
  engine.RunFrames(5);
  EXPECT_EQ(Scene(), "Beta");

  engine.RunFrames(15);  // now past 19:00, checked afresh
  EXPECT_TRUE(m.AdsGateOpen());
  EXPECT_TRUE(m.IsInterstitialReady());
  EXPECT_TRUE(m.isReelRewardedAdReady());
}

TEST_F(AdsTest, BannersShowOnlyWhenAskedAndAfterTheyExist) {
  MobileAdsManager& m = Start();
  UntilLoaded();
  // Start-up has already created the banners, so they are removed first to test showing from
  // nothing.
  m.HideBannerAds();
  m.DestroyBanner();
  EXPECT_FALSE(m.bannerViewDown);
  // Any anchor but upper and lower centre does nothing.
  for (int anchor : {0, 2, 3, 4, 5, 6, 8}) m.ShowBannerAds(static_cast<TextAnchor>(anchor));
  EXPECT_FALSE(m.bannerViewTop);
  EXPECT_FALSE(m.bannerViewDown);
  EXPECT_FALSE(m.showBannerTop || m.showBannerDown);

  // The first call only requests it; it stays hidden after loading until the next call.
  m.ShowBannerAds(TextAnchor::LowerCenter);
  ASSERT_TRUE(m.bannerViewDown);
  EXPECT_FALSE(m.showBannerDown);
  // 31 frames are one second plus a frame, enough for a load to finish.
  engine.RunFrames(31);
  EXPECT_TRUE(m.bannerViewDown->Loaded());
  EXPECT_FALSE(m.bannerViewDown->Visible());
  m.ShowBannerAds(TextAnchor::LowerCenter);
  EXPECT_TRUE(m.showBannerDown);
  engine.Frame();
  EXPECT_EQ(Dump()["primary"]["banners"]["bottom"]["visible"], true);
  EXPECT_TRUE(engine.FindObject("AdNetworks/BannerBottom"));
  // A new request replaces the view; it shows on load because it is wanted.
  auto old = m.bannerViewDown;
  m.RequestBannerDown();
  // The local handle keeps the replaced view readable, so its destruction can be checked after the
  // manager has moved on to the new one.
  EXPECT_TRUE(old->Destroyed());
  engine.RunFrames(31);
  // No further show call was needed, as `showBannerDown` was still set from before the request.
  EXPECT_TRUE(m.bannerViewDown->Visible());

  m.ShowBannerAds(TextAnchor::UpperCenter);
  engine.RunFrames(31);
  m.ShowBannerAds(TextAnchor::UpperCenter);
  EXPECT_TRUE(m.bannerViewTop->Visible());
  m.HideBannerAds();
  EXPECT_FALSE(m.bannerViewTop->Visible());
  EXPECT_FALSE(m.bannerViewDown->Visible());
  // Hiding also clears the wish to be shown, so a banner loaded later would stay hidden.
  EXPECT_FALSE(m.showBannerDown);
}

// Requests that never get an answer leave the loading flags set. While one is set a new request is
// refused, until 600 seconds have passed since the last one went out.
TEST_F(AdsTest, AnUnansweredRequestHoldsBackTheNextFor600SecondsOfGameClock) {
  pt::ads::AdNetworksSettings settings;
  settings.primary.loadNeverAnswers = true;
  MobileAdsManager& m = Start(settings);
  engine.RunFrames(16);  // the first requests went out
  ASSERT_TRUE(m.IsInterstitialLoading);
  float started = m.beforeTime;
  engine.GetTime().SetTimeScale(30);  // a game-clock second a frame
  // At time scale 30 each frame adds one second, so this stops a single frame short of the limit.
  engine.RunFrames(599);
  ASSERT_FLOAT_EQ(engine.GetTime().TimeF() - started, 599);
  log.Clear();
  m.RequestInterstitial();
  m.RequestRewardedAd();
  EXPECT_EQ(Dump()["primary"]["loads"]["interstitial"], 1);
  EXPECT_EQ(Dump()["primary"]["loads"]["rewarded"], 1);
  // Both requests were refused, but only the rewarded one says so in the log.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"RewardedAd Is Loading"});
  engine.Frame();
  log.Clear();
  m.RequestInterstitial();
  m.RequestRewardedAd();
  EXPECT_EQ(Dump()["primary"]["loads"]["interstitial"], 2);
  EXPECT_EQ(Dump()["primary"]["loads"]["rewarded"], 2);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"RequestRewardedAd"});
  // The accepted request restarts the wait from the present time.
  EXPECT_FLOAT_EQ(m.beforeTime, engine.GetTime().TimeF());
  // The game clock stands still at time scale 0, and so does the wait.
  engine.GetTime().SetTimeScale(0);
  // 700 seconds' worth of frames pass, more than the limit, yet the game time does not advance and
  // the request is still refused.
  engine.RunFrames(30 * 700);
  log.Clear();
  m.RequestRewardedAd();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"RewardedAd Is Loading"});
}

// Runs the same screen twice, closing the advert after one frame and then after about six seconds.
// Both must raise the closed event, but only the second may pay.
TEST_F(AdsTest, ARewardedAdClosedEarlyRaisesRewardAdClosedWithoutTheRewardAndLogsIt) {
  MobileAdsManager& m = Start();
  UntilLoaded();
  auto* screen = engine.CreateObject("Shop")->AddComponent<RewardScreen>();
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    ASSERT_TRUE(m.IsRewardedAdReady());
    log.Clear();
    screen->Watch();
    engine.Frame();
    if (watched) engine.RunFrames(180);
    ASSERT_TRUE(Press("Close"));
    engine.Frame();  // the close arrives at frame start, the event in this frame's update
    EXPECT_TRUE(m.RewardAdClosed.Subscribers().empty()) << "the screen removed itself";
    EXPECT_EQ(m.IsRewardFinished, watched);
    // Closing requests the next advert straight away, so that line follows the closing one. A
    // reward is logged ahead of both.
    std::vector<std::string> expected = {"Rewarded ad closed.", "RequestRewardedAd"};
    if (watched) expected.insert(expected.begin(), "Rewarded interstitial granded a reward: 10");
    EXPECT_EQ(log.Lines(), expected);
    // Gives the newly requested advert time to load, as the next pass needs it ready.
    engine.RunFrames(31);
  }
  EXPECT_EQ(screen->closes, 2);
  EXPECT_EQ(screen->paid, 1);
  // With no advert held at all, showing must do nothing but log.
  m.rewardedAd.reset();
  log.Clear();
  m.ShowRewardedAd();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Rewarded ad is not ready yet"});
}

// A failed showing has to release the waiting screen as a close would, with no reward. Otherwise
// its handler would stay subscribed and the screen would go on waiting.
TEST_F(AdsTest, ARewardedAdThatFailsToShowCountsAsClosedSoALaterAdPaysOnce) {
  pt::ads::AdNetworksSettings settings;
  settings.primary.showErrorRate = 1;
  MobileAdsManager& m = Start(settings);
  UntilLoaded();
  auto* screen = engine.CreateObject("Shop")->AddComponent<RewardScreen>();
  screen->Watch();
  engine.Frame();
  EXPECT_TRUE(log.Contains("Rewarded ad failed to show: The ad failed to show."));
  EXPECT_EQ(screen->closes, 1);
  EXPECT_EQ(screen->paid, 0);
  EXPECT_FALSE(m.IsRewardFinished);
  EXPECT_TRUE(m.RewardAdClosed.Subscribers().empty());
  EXPECT_EQ(Dump()["primary"]["loads"]["rewarded"], 2) << "a new ad was asked for";

  // The error rate is changed on the running network, so the advert already requested after the
  // failure can be shown once it has loaded.
  Networks().Primary().Behaviour().showErrorRate = 0;
  engine.RunFrames(31);
  screen->Watch();
  engine.RunFrames(181);
  Press("Close");
  engine.Frame();
  // One close came from the failure and one from the watched advert, and only the latter paid.
  EXPECT_EQ(screen->closes, 2);
  EXPECT_EQ(screen->paid, 1);
}

// One case stops the video network from starting and the other lets both networks start but gives
// them no adverts. Either way the video adverts must never read as ready.
TEST_F(AdsTest, TheVideoNetworksFailuresAreLoggedByName) {
  struct Case {
    const char* name;
    pt::ads::AdNetworksSettings settings;
    std::vector<std::string> lines;
  };
  pt::ads::AdNetworksSettings noStart, empty;
  noStart.video.initFails = true;
  empty.video.fillRate = 0;
  empty.primary.fillRate = 0;
  const Case cases[] = {
      {"no start",
       noStart,
       {"Reel Ads Initialization Failed: INTERNAL_ERROR - The network failed to initialize."}},
      {"empty",
       empty,
       {"Error loading Ad Unit: video - NO_FILL - No fill for 'video'.",
        "Error loading Ad Unit: rewardedVideo - NO_FILL - No fill for 'rewardedVideo'.",
        "Rewarded ad failed to load with error: No fill."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    MobileAdsManager& m = Start(c.settings);
    UntilLoaded();
    // Looks for each line anywhere in the log, since other messages may come in between.
    for (const auto& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_FALSE(m.isDefaultAdReady());
    EXPECT_FALSE(m.isReelRewardedAdReady());
  }
}

// Finds the manager's entry in the full state dump by object path and component type, then checks
// field names, a few values and the readiness summary. Renaming or dropping a field breaks this
// test.
TEST_F(AdsTest, TheDumpShowsEveryFieldAndWhatIsReady) {
  MobileAdsManager& m = Start();
  UntilLoaded();
  pt::Json state = pt::DumpState(engine);
  // Points into `state`, which therefore has to outlive it unchanged.
  const pt::Json* entry = nullptr;
  for (const auto& o : state["objects"])
    if (o["path"] == "Ads")
      for (const auto& c : o["components"])
        if (c["type"] == "MobileAdsManager") entry = &c;
  ASSERT_TRUE(entry);
  const auto& fields = (*entry)["fields"];
  for (const char* name : {"Instance",
                           "bannerViewTop",
                           "bannerViewDown",
                           "interstitial",
                           "rewardedAd",
                           "BannerId",
                           "InterstitalId",
                           "RewardAdId",
                           "InterstitialClosed",
                           "RewardAdClosed",
                           "NextSceneName",
                           "beforeTime",
                           "IsInterstitialLoading",
                           "beforeRewardAdTime",
                           "IsRewardAdLoading",
                           "IsRewardFinished",
                           "today",
                           "adsDelayTime",
                           "showBannerTop",
                           "showBannerDown",
                           "IsInterstitialClosed",
                           "IsRewardAdClosed",
                           "ReelAdsFinish",
                           "_reelAdUnitId",
                           "_reelRewardAdUnitId",
                           "_DefaultAdReady",
                           "_RewardAdReady"})
    EXPECT_TRUE(fields.contains(name)) << name;
  // The reference is dumped as the name of the object it points to.
  EXPECT_EQ(fields["Instance"], "Ads");
  EXPECT_EQ(fields["today"], "03/18/2022 7:00:00 PM");
  EXPECT_EQ(fields["interstitial"]["canShow"], true);
  EXPECT_EQ(
      (*entry)["ready"],
      (nlohmann::json{
          {"interstitial", true}, {"rewarded", true}, {"video", true}, {"rewardedVideo", true}}));
  EXPECT_EQ(state["adNetworks"], Dump());
  (void)m;
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// The ad units the scenes set on the manager are the build's own.
TEST(AdsContentTest, TheManagersTemplateCarriesTheAdUnitsOfTheSettings) {
  // Reads from the repository's own assets rather than the test fixtures, so the shipped data
  // itself is compared. Malformed JSON throws and fails the test.
  auto read = [](const std::string& path) {
    std::ifstream in(PAWTOWN_SOURCE_DIR "/assets/" + path);
    return nlohmann::json::parse(in);
  };
  auto ads = read("settings.json")["ads"];
  // Relies on the manager being the first component in the template; putting another before it
  // would compare the wrong fields.
  auto fields = read("templates/Ads/MobileAdsManager.json")["object"]["components"][0]["fields"];
  EXPECT_EQ(fields["BannerId"], ads["bannerId"]);
  EXPECT_EQ(fields["InterstitalId"], ads["interstitialId"]);
  EXPECT_EQ(fields["RewardAdId"], ads["rewardedId"]);
  EXPECT_TRUE(ads["videoGameId"].is_string());
}

}  // namespace
}  // namespace ads_test
