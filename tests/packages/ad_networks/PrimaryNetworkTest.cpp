/*
 * Pins down the primary network's timing and outcomes for interstitials, rewarded ads and banners.
 * Each test starts the network, loads an ad through a callback, shows it and presses overlay
 * buttons, running frames in between because events arrive at a later frame and not inside the
 * call. Time is counted in frames of 1/30 s, so the default 0.5 s start and 1 s load end at frames
 * 15 and 45. A full-screen ad also holds the game clock and pauses sound, and the tests check that
 * both come back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/packages/ad_networks/AdTestSupport.h"

namespace ads_test {
namespace {

using pt::ads::AdError;
using pt::ads::AdPosition;
using pt::ads::AdRequest;
using pt::ads::AdSize;
using pt::ads::InterstitialAd;
using pt::ads::RewardedAd;

class PrimaryNetworkTest : public AdNetworksTest {
 protected:
  // The frame stays -1 until the callback runs, which tells "no answer yet" from an answer that
  // carries an error.
  struct Answer {
    int frame = -1;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
  };
  // Starts the network and asks for an interstitial; the answer lands in the result.
  std::shared_ptr<Answer> LoadInterstitial(const std::string& id = "interstitial-unit") {
    auto answer = std::make_shared<Answer>();
    // The callback holds its own shared_ptr, since it runs some frames after this function has
    // returned. Initialize is left to the caller.
    Primary().LoadInterstitialAd(id, AdRequest{}, [this, answer](auto ad, auto error) {
      answer->frame = Frame();
      answer->ad = ad;
      answer->error = error;
    });
    return answer;
  }
  std::shared_ptr<RewardedAd> LoadedRewarded() {
    std::shared_ptr<RewardedAd> held;
    Primary().Initialize(nullptr);
    Primary().LoadRewardedAd("rewarded-unit", AdRequest{}, [&held](auto ad, auto) { held = ad; });
    // Frames run here while held is still in scope. If no ad comes within the limit the result is
    // null, so callers that need the ad assert it.
    RunUntil([&] { return held != nullptr; });
    return held;
  }
};

TEST_F(PrimaryNetworkTest, InitialisationAndLoadsAnswerAtFrameStartAfterTheirDelays) {
  int initFrame = -1;
  Primary().Initialize([&](pt::ads::InitializationStatus) { initFrame = Frame(); });
  // Asked before initialisation: it waits, then takes its own load time.
  auto answer = LoadInterstitial();
  engine.Frame();
  EXPECT_EQ(initFrame, -1) << "never inside the call";
  RunUntil([&] { return answer->frame >= 0; });
  // 15 frames at 30 per second. The load's own 30 frames are counted from here and not from the
  // request, which gives 45 below.
  EXPECT_EQ(initFrame, 15);      // 0.5 s
  EXPECT_EQ(answer->frame, 45);  // then 1.0 s
  ASSERT_TRUE(answer->ad);
  EXPECT_FALSE(answer->error);
  EXPECT_TRUE(answer->ad->CanShowAd());

  // The main-thread executor runs at the next frame, not inside the call.
  int ranAt = -1;
  Primary().RunOnMainThread([&] { ranAt = Frame(); });
  EXPECT_EQ(ranAt, -1);
  engine.Frame();
  EXPECT_EQ(ranAt, 46);
}

TEST_F(PrimaryNetworkTest, LoadsFillComeBackEmptyFailOrNeverAnswerAsConfigured) {
  struct Case {
    const char* name;
    double fillRate, loadErrorRate, loadDelay;
    bool neverAnswers;
    std::string adUnitId;
    int frame;  // -1: no answer
    const char* error;
  };
  // With an answer due, the frame is 15 + 30 × loadDelay: a delay of 1 gives 45 and a delay of 20
  // gives 615. The empty id is refused at frame 1, without waiting for initialisation. In the
  // "fail" row fillRate is 1 as well, so the load error wins over a fill.
  const Case cases[] = {
      {"fill", 1, 0, 1, false, "unit", 45, nullptr},
      {"empty", 0, 0, 1, false, "unit", 45, "No fill."},
      {"fail", 1, 1, 1, false, "unit", 45, "Internal error."},
      {"slow", 1, 0, 20, false, "unit", 615, nullptr},
      {"never", 1, 0, 1, true, "unit", -1, nullptr},
      {"no id", 1, 0, 1, false, "", 1, "Invalid request: the ad unit id is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case starts the frame count at zero, so the expected frames are
    // absolute.
    pt::Engine fresh{pt::test::HeadlessConfig()};
    pt::ads::AdNetworksSettings settings;
    settings.primary.fillRate = c.fillRate;
    settings.primary.loadErrorRate = c.loadErrorRate;
    settings.primary.loadDelay = c.loadDelay;
    settings.primary.loadNeverAnswers = c.neverAnswers;
    auto& networks = fresh.SetService(std::make_unique<pt::ads::AdNetworks>(fresh, settings));
    networks.Primary().Initialize(nullptr);
    int frame = -1;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
    networks.Primary().LoadInterstitialAd(c.adUnitId, AdRequest{}, [&](auto a, auto e) {
      frame = static_cast<int>(fresh.GetTime().FrameCount());
      ad = a;
      error = e;
    });
    // Goes past the slowest answer, at 615, so that -1 in the "never" case means more than a short
    // wait.
    fresh.RunFrames(700);
    EXPECT_EQ(frame, c.frame);
    if (c.frame < 0) continue;
    // An answer carries either an ad or an error, and not both.
    EXPECT_EQ(ad != nullptr, c.error == nullptr);
    ASSERT_EQ(error.has_value(), c.error != nullptr);
    if (error) {
      EXPECT_EQ(error->GetMessage(), c.error);
    }
  }
}

TEST_F(PrimaryNetworkTest, AnInterstitialCoversTheGameUntilClosedAfterItsCountdown) {
  Primary().Initialize(nullptr);
  auto answer = LoadInterstitial();
  RunUntil([&] { return answer->ad != nullptr; });
  auto ad = answer->ad;
  std::vector<std::string> events;
  ad->OnAdFullScreenContentOpened.AddListener([&] { events.push_back("opened"); });
  ad->OnAdFullScreenContentClosed.AddListener([&] { events.push_back("closed"); });
  ad->OnAdClicked.AddListener([&] { events.push_back("clicked"); });
  // Clears what came in during loading, so that the comparison below sees just the events of the
  // show.
  journal->lines.clear();

  double gameTime = engine.GetTime().GameTime();
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
  // Show has already used the ad up, but its listeners wait for the next frame.
  EXPECT_TRUE(events.empty());
  engine.Frame();
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"46 app pause", "46 app focus-lost"}));
  ASSERT_TRUE(Overlay("FullScreen")->ActiveInHierarchy());
  EXPECT_TRUE(Overlay("FullScreen/TestAd")->ActiveInHierarchy());
  EXPECT_FALSE(Press("Close")) << "no Close before the countdown ends";
  EXPECT_TRUE(Press("LearnMore"));
  // The ad came up in frame 46, and these frames lead to 135, one short of the 90 that make 3 s.
  // The next frame, 136, brings Close.
  engine.RunFrames(89);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "clicked"}));
  EXPECT_FALSE(Press("Close"));
  engine.Frame();  // 3 s up
  ASSERT_TRUE(Press("Close"));
  // The press itself raises no event; "closed" follows in frame 137, together with the return of
  // focus.
  EXPECT_EQ(events.size(), 2u);
  engine.Frame();
  EXPECT_EQ(events.back(), "closed");
  EXPECT_FALSE(Overlay("FullScreen")->ActiveInHierarchy());
  EXPECT_EQ(journal->lines.back(), "137 app focus");
  // Game time stood still while the advert was up, and runs again.
  EXPECT_DOUBLE_EQ(engine.GetTime().GameTime(), gameTime + 1.0 / 30);
  engine.Frame();
  EXPECT_GT(engine.GetTime().GameTime(), gameTime + 1.0 / 30);

  // Shown once: a second show fails with a message, and nothing covers the game.
  std::string failure;
  ad->OnAdFullScreenContentFailed.AddListener([&](AdError e) { failure = e.GetMessage(); });
  ad->Show();
  engine.Frame();
  EXPECT_EQ(failure, "The ad has already been shown.");
  EXPECT_FALSE(Networks().FullScreenBusy());
}

TEST_F(PrimaryNetworkTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
  // Both passes run on the same networks, so the count of rewards after the loop covers the early
  // close and the full watch together.
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    auto ad = LoadedRewarded();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->OnAdFullScreenContentClosed.AddListener([&] { events.push_back("closed"); });
    ad->Show([&](pt::ads::Reward r) {
      events.push_back("reward " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
    });
    engine.Frame();
    // Unlike the interstitial above, a rewarded ad can be closed from its first frame, at the cost
    // of the reward.
    ASSERT_TRUE(Networks().CanClose()) << "Close throughout";
    if (watched) engine.RunFrames(180);  // 6 s
    ASSERT_TRUE(Press("Close"));
    engine.Frame();
    if (watched)
      EXPECT_EQ(events, (std::vector<std::string>{"reward coins 10", "closed"}));
    else
      EXPECT_EQ(events, std::vector<std::string>{"closed"});
  }
  EXPECT_EQ(Networks().Dump()["primary"]["rewardsGranted"], 1);
}

TEST_F(PrimaryNetworkTest, FullScreenAdsFailToShowWhenExpiredBusyOrBrokenAndCoverNothing) {
  auto first = LoadedRewarded();
  auto second = LoadedRewarded();
  std::vector<std::string> failures;
  second->OnAdFullScreenContentFailed.AddListener(
      [&](AdError e) { failures.push_back(e.GetMessage()); });
  // Both shows are asked for in the same frame, and the first one asked gets the screen.
  first->Show(nullptr);
  second->Show(nullptr);
  engine.Frame();
  EXPECT_EQ(failures, std::vector<std::string>{"Another full-screen ad is showing."});
  Press("Close");
  engine.Frame();

  // Loaded ads keep only so long.
  Primary().Behaviour().expireAfter = 2;
  engine.RunFrames(60);
  EXPECT_FALSE(second->CanShowAd());
  second->Show(nullptr);
  engine.Frame();
  EXPECT_EQ(failures.back(), "The ad has expired.");

  Primary().Behaviour().showErrorRate = 1;
  // Loaded afresh and shown at once, because expireAfter is still 2 and an older ad would be
  // refused for its age instead.
  auto third = LoadedRewarded();
  third->OnAdFullScreenContentFailed.AddListener(
      [&](AdError e) { failures.push_back(e.GetMessage()); });
  third->Show(nullptr);
  engine.Frame();
  EXPECT_EQ(failures.back(), "The ad failed to show.");
  EXPECT_FALSE(Overlay("FullScreen")->ActiveInHierarchy());
  // A failed show must leave the game clock running, otherwise the game would stand still with
  // nothing on screen to close.
  EXPECT_EQ(engine.GetTime().Held(), false);
}

TEST_F(PrimaryNetworkTest, TheGamesSoundPausesUnderAFullScreenAd) {
  auto& audio = engine.GetService<pt::AudioSystem>();
  auto* source = engine.CreateObject("Music")->AddComponent<pt::AudioSource>();
  source->clip = audio.LoadClip("Music/Menu");
  source->loop = true;
  source->Play();
  auto ad = LoadedRewarded();
  // Read after the load, which runs frames of its own during which the music plays on.
  float before = source->Time();
  ad->Show(nullptr);
  engine.RunFrames(60);
  EXPECT_TRUE(audio.Paused());
  EXPECT_NEAR(source->Time(), before, 1e-3);
  Press("Close");
  engine.RunFrames(30);
  EXPECT_FALSE(audio.Paused());
  // The 30 frames after the press add a full second, so the sound picks up where it stopped and
  // loses no time to the advert.
  EXPECT_NEAR(source->Time(), before + 1.0f, 1e-3);
}

TEST_F(PrimaryNetworkTest, AdaptiveBannerSizeFollowsTheScreen) {
  struct Case {
    int w, h;
    float dpi;
    int widthDp, heightDp;
  };
  // Height is 15% of the screen's height in dp, held between 50 and 90, and dp are pixels × 160 /
  // dpi. In the last row 1280x720 at 320 dpi is 640x360 dp, and 15% of 360 is 54.
  const Case cases[] = {
      {1280, 720, 160, 1280, 90},  // 15% is 108 dp: at most 90
      {720, 1280, 160, 720, 90},   //
      {1280, 400, 160, 1280, 60},  // 15%
      {800, 300, 160, 800, 50},    // 45 dp: at least 50
      {1280, 720, 320, 640, 54},   // 360 dp tall
  };
  for (const Case& c : cases) {
    // Screen size and dpi are set before the size is asked for, since it is worked out from both.
    engine.App().SetScreenSize(c.w, c.h);
    engine.App().SetDpi(c.dpi);
    AdSize size =
        Primary().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
    EXPECT_EQ(size.width, c.widthDp) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.heightDp) << c.w << "x" << c.h;
    auto banner = Primary().CreateBannerView("b", size, AdPosition::Top);
    // Back from dp to pixels: 54 dp at 320 dpi is 108 px.
    EXPECT_EQ(banner->GetHeightInPixels(), c.heightDp * c.dpi / 160);
  }
}

TEST_F(PrimaryNetworkTest, ABannerAppearsWhenLoadedUnlessHiddenAndCatchesOnlyItsOwnTaps) {
  Primary().Initialize(nullptr);
  AdSize size =
      Primary().CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
  auto bottom = Primary().CreateBannerView("banner-unit", size, AdPosition::Bottom);
  auto top = Primary().CreateBannerView("banner-unit", size, AdPosition::Top);
  int loaded = 0, clicked = 0;
  bottom->OnBannerAdLoaded.AddListener([&] { ++loaded; });
  bottom->OnAdClicked.AddListener([&] { ++clicked; });
  // Hidden before its load: the ad still loads, but the strip stays off until Show is called.
  top->Hide();
  bottom->LoadAd(AdRequest{});
  top->LoadAd(AdRequest{});
  // One frame short of 45, where the 15 frames of initialisation and the 30 of loading end.
  engine.RunFrames(44);
  EXPECT_FALSE(Overlay("BannerBottom")->ActiveInHierarchy());
  engine.Frame();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(bottom->Visible());
  EXPECT_TRUE(Overlay("BannerBottom")->ActiveInHierarchy());
  EXPECT_TRUE(Overlay("BannerBottom/TestAd")->ActiveInHierarchy());
  EXPECT_FALSE(Overlay("BannerTop")->ActiveInHierarchy());

  // The strip is 90 px of the 720: a tap on it is the banner's, a tap above it is the game's.
  engine.RunFrames(2);
  Overlay("BannerBottom")->GetComponent<pt::Button>()->Press();
  engine.Frame();
  EXPECT_EQ(clicked, 1);
  auto* strip = Overlay("BannerBottom")->GetComponent<pt::RectTransform>();
  // World y is measured from the bottom edge here: 45 is the middle of the 90 px strip, and 95 is
  // just above it.
  EXPECT_TRUE(strip->ContainsWorldPoint(pt::Vec2(640, 45)));
  EXPECT_FALSE(strip->ContainsWorldPoint(pt::Vec2(640, 95)));

  auto dump = Networks().Dump()["primary"]["banners"];
  EXPECT_EQ(
      dump["bottom"],
      (nlohmann::json{{"exists", true}, {"loaded", true}, {"visible", true}, {"height", 90.0}}));
  EXPECT_EQ(dump["top"]["visible"], false);
  EXPECT_EQ(dump["top"]["loaded"], true);
  bottom->Destroy();
  // No second LoadAd is needed, because the ad loaded while hidden was kept. Destroying the bottom
  // banner leaves this one alone.
  top->Show();
  engine.Frame();
  EXPECT_FALSE(Overlay("BannerBottom")->ActiveInHierarchy());
  EXPECT_TRUE(Overlay("BannerTop")->ActiveInHierarchy());
  EXPECT_EQ(Networks().Dump()["primary"]["banners"]["bottom"]["exists"], false);
}

}  // namespace
}  // namespace ads_test
