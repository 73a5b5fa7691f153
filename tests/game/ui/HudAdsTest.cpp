/*
 * Drives the game's HUD, the ads manager and the substitute ad networks together in a headless
 * engine, and checks coins, panels and subscriptions after an ad is shown and closed. Start builds
 * a fresh world in which at most one network can fill a rewarded ad, and keeps raw pointers to the
 * manager, the player and the HUD. The tests open ads through the HUD's own methods, press the
 * ad's Close button by its object path and run frames so that the result can arrive. Player state
 * and the manager's Instance are reached through statics, so they are reset around the engine's
 * life.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/ads/MobileAdsManager.h"
#include "game/player/Player.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/ExploreUI.h"
#include "game/ui/PauseMenu.h"
#include "packages/ad_networks/AdNetworks.h"
#include "tests/game/ui/HudTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::GameObject;

enum class Ready { Video, Primary, None };
const char* Name(Ready r) {
  return r == Ready::Video ? "video" : r == Ready::Primary ? "primary" : "none";
}

// The HUD with the real ads manager over the substitute networks, one or neither of which has
// a rewarded ad to give.
class HudAdsTest : public ::testing::Test {
 protected:
  // Tests that loop over cases call this once per case. The statics are cleared first, then
  // emplace destroys the previous engine before it builds the next, so pointers kept from an
  // earlier case are dead and all four are assigned again below.
  void Start(Ready ready) {
    PlayerPrefsKey::ResetRunTimeFields();
    MobileAdsManager::Instance = nullptr;
    engine.emplace(pt::test::HeadlessConfig());
    pt::Engine& e = *engine;
    hud_test::ShareSoundCache(e);
    pt::ads::AdNetworksSettings settings;
    // The rates are exactly 1 or 0, so which network has an ad is fixed by the case and not left
    // to chance.
    settings.primary.fillRate = ready == Ready::Primary ? 1 : 0;
    settings.video.fillRate = ready == Ready::Video ? 1 : 0;
    // The settings are copied, extended and loaded back before the networks and the manager exist,
    // so both find the ids from the start.
    pt::Json raw = e.GetSettings().Raw();
    raw["ads"] = {{"videoGameId", "5012345"}};
    raw["applicationIdentifier"] = "com.pawtown.test";
    e.GetSettings().LoadFromJson(raw);
    e.SetService(std::make_unique<pt::ads::AdNetworks>(e, settings));
    manager = e.CreateObject("Ads")->AddComponent<MobileAdsManager>();
    manager->BannerId = "banner-unit";
    manager->InterstitalId = "interstitial-unit";
    manager->RewardAdId = "rewarded-unit";
    player = e.CreateObject("Dog")->AddComponent<Player>();
    hudObject = e.Instantiate("OutDoor/UI");
    hud = hudObject->GetComponent<ExploreUI>();
    e.RunFrames(75);  // initialised, loaded, and the offer polled
  }
  void TearDown() override {
    // The engine goes first, while the statics its objects may use are still there; clearing them
    // afterwards also wipes whatever the destruction wrote.
    engine.reset();
    MobileAdsManager::Instance = nullptr;
    PlayerPrefsKey::ResetRunTimeFields();
  }
  // Returns false when the ad screen or the button is absent or inactive, so a caller may either
  // assert on it or ignore it.
  bool PressAd(const std::string& button) {
    GameObject* root = engine->FindObject("AdNetworks");
    pt::Transform* t = root ? root->GetTransform().Find("FullScreen/" + button) : nullptr;
    if (!t || !t->GetGameObject().ActiveInHierarchy()) return false;
    t->GetGameObject().GetComponent<pt::Button>()->Press();
    return true;
  }
  // Watches to the end (7 s) or closes at once, then lets the close arrive.
  void FinishAd(bool watched) {
    // The ASSERT below only returns from this helper, so the calling test carries on after a
    // failure here.
    engine->Frame();
    if (watched) engine->RunFrames(7 * 30);
    ASSERT_TRUE(PressAd("Close"));
    engine->RunFrames(2);
  }
  int Coins() const { return PlayerPrefsKey::GetGameCoins(); }
  // An empty handle counts as not shown. Only the object's own flag is read, so an inactive parent
  // makes no difference.
  static bool Shown(const pt::Handle<GameObject>& o) { return o && o->ActiveSelf(); }

  std::optional<pt::Engine> engine;
  MobileAdsManager* manager = nullptr;
  Player* player = nullptr;
  GameObject* hudObject = nullptr;
  ExploreUI* hud = nullptr;
};

TEST_F(HudAdsTest, AVideoForCoinsPaysFiftyOnlyWhenWatchedOnWhicheverNetworkHasOne) {
  struct Case {
    Ready ready;
    bool watched;
    // The balance starts at 200, and a paid reward adds 50: 200 + 50 = 250.
    int coins;
  };
  for (const Case& c : std::vector<Case>{{Ready::Video, true, 250},
                                         {Ready::Video, false, 200},
                                         {Ready::Primary, true, 250},
                                         {Ready::Primary, false, 200},
                                         {Ready::None, true, 200}}) {
    SCOPED_TRACE(std::string(Name(c.ready)) + (c.watched ? " watched" : " closed early"));
    Start(c.ready);
    // The offer shows while an ad is ready, with the first-time "Free coins".
    EXPECT_EQ(Shown(hud->addCoinButton), c.ready != Ready::None);
    EXPECT_EQ(Shown(hud->GiftObj), c.ready != Ready::None);
    EXPECT_EQ(Shown(hud->adsButton), c.ready != Ready::None);
    hud->ShowVideoPanel();
    hud->ShowVideo();
    EXPECT_FALSE(Shown(hud->adsButton));
    if (c.ready == Ready::None) {
      EXPECT_FALSE(Shown(hud->VideoPanel));
      EXPECT_EQ(Coins(), 200);
      continue;
    }
    // The two networks report back by different routes: the video network through the method name
    // kept here, the primary one through a subscription to RewardAdClosed.
    EXPECT_EQ(hud->ReelAdsFinish, c.ready == Ready::Video ? "ExploreUIRewardCoin" : "");
    FinishAd(c.watched);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(hud->coinText->text, std::to_string(c.coins));
    // Neither route may stay armed after the close, or the end of a later ad would pay for this
    // one too.
    EXPECT_EQ(hud->ReelAdsFinish, "");
    EXPECT_TRUE(manager->RewardAdClosed.Subscribers().empty());
    EXPECT_FALSE(PlayerPrefsKey::isFirstShowRewardAds);
    // Once the poll runs again "Free coins" stays away for the rest of the run.
    engine->RunFrames(31);
    EXPECT_FALSE(Shown(hud->adsButton));
  }
}

TEST_F(HudAdsTest, APrimaryAdClosedEarlyPaysNothingAndTheNextPaysOnce) {
  Start(Ready::Primary);
  hud->ShowVideo();
  FinishAd(false);
  EXPECT_EQ(Coins(), 200);
  engine->RunFrames(60);  // the next ad loads
  ASSERT_TRUE(manager->IsRewardedAdReady());
  hud->ShowVideo();
  FinishAd(true);
  // One payment gives 200 + 50 = 250; a handler left over from the ad closed early would have made
  // it 300.
  EXPECT_EQ(Coins(), 250);
}

TEST_F(HudAdsTest, TheRevivalByVideoRevivesOnlyAfterTheWholeVideo) {
  struct Case {
    Ready ready;
    bool watched;
  };
  for (const Case& c : std::vector<Case>{{Ready::Video, true},
                                         {Ready::Video, false},
                                         {Ready::Primary, true},
                                         {Ready::Primary, false}}) {
    SCOPED_TRACE(std::string(Name(c.ready)) + (c.watched ? " watched" : " closed early"));
    Start(c.ready);
    player->death = true;
    hud->ShowRevivePanel();
    // Only the video network decides which offer comes.
    EXPECT_EQ(Shown(hud->RevivePanel), c.ready == Ready::Video);
    EXPECT_EQ(Shown(hud->ReviveCoinPanel), c.ready != Ready::Video);
    // With the primary network the coin panel came up instead, so the video panel is opened by
    // hand. Both networks then start the revival from the same state, and the panel's closing can
    // be checked for both.
    hud->RevivePanel->SetActive(true);
    hud->ShowReviveVideo();
    FinishAd(c.watched);
    EXPECT_EQ(player->death, !c.watched);
    EXPECT_EQ(Shown(hud->RevivePanel), !c.watched);
    EXPECT_EQ(Coins(), 200);
  }
}

TEST_F(HudAdsTest, AHudThatGoesWhileWaitingForAnAdsCloseIsNoLongerSubscribed) {
  Start(Ready::Primary);
  hud->ShowVideo();
  EXPECT_EQ(manager->RewardAdClosed.Count(), 1u);
  // The count is read a frame after Destroy, once the HUD's removal has been carried out.
  engine->Destroy(hudObject);
  engine->Frame();
  EXPECT_EQ(manager->RewardAdClosed.Count(), 0u);
  engine->RunFrames(7 * 30);
  PressAd("Close");
  engine->RunFrames(2);  // nothing left to call
  EXPECT_EQ(Coins(), 200);
}

TEST_F(HudAdsTest, AtMostOnePauseInThreeShowsAnInterstitialAndLeavingThenSkipsTheNext) {
  Start(Ready::Primary);
  auto* pause = hudObject->GetComponent<PauseMenu>();
  // Each round waits for a loaded interstitial first, so a pause without one is the game's choice
  // and not a lack of ads.
  int interstitials = 0, pauses = 0;
  for (; pauses < 9; ++pauses) {
    // Until the next interstitial has loaded.
    for (int f = 0; f < 40 * 30 && !manager->IsInterstitialReady(); ++f) engine->Frame();
    ASSERT_TRUE(manager->IsInterstitialReady()) << pauses;
    pause->Open();
    if (hud->isShowPauseAds) {
      ++interstitials;
      engine->RunFrames(4 * 30);
      PressAd("Close");
      engine->RunFrames(2);
    }
    pause->Resume();
  }
  EXPECT_GT(interstitials, 0);
  // With nine pauses the limit is 9 / 3 + 3 = 6.
  EXPECT_LE(interstitials, pauses / 3 + 3);
  // Leaving right after a pause that showed one goes straight to the menu, with no second.
  for (int tries = 0; tries < 30; ++tries) {
    for (int f = 0; f < 40 * 30 && !manager->IsInterstitialReady(); ++f) engine->Frame();
    pause->Open();
    // Breaking out here skips Resume, so the menu is left from a pause that is still open and has
    // shown its ad.
    if (hud->isShowPauseAds) break;
    pause->Resume();
  }
  ASSERT_TRUE(hud->isShowPauseAds);
  engine->RunFrames(4 * 30);
  ASSERT_TRUE(PressAd("Close"));
  engine->RunFrames(2);
  // Another interstitial has to be ready before leaving; otherwise finding none on screen at the
  // end would prove nothing.
  for (int f = 0; f < 40 * 30 && !manager->IsInterstitialReady(); ++f) engine->Frame();
  pause->Menu();
  // The time scale is back to 1 as soon as Menu returns, while the scene is checked only after the
  // next frame.
  EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
  engine->Frame();
  EXPECT_EQ(engine->Scenes().ActiveSceneName(), "GameScene");
  EXPECT_EQ(pt::ads::AdNetworks::Of(*engine).Showing(), nullptr);
}

}  // namespace
