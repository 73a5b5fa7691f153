/*
 * Checks the exploring HUD by itself: its template is instantiated beside a bare dog, with no town
 * and no ads manager, and its methods are called as buttons, rides and ad callbacks would call
 * them. Results are read from the HUD's labels and panels, the coins and experience in the store,
 * and the dog's death flag. Several operations work on something the HUD was shown earlier, such
 * as a basket, an indoor spot or a ride, so the showing call must come before the tap. Tables of
 * cases share one HUD, so state carries over between rows unless a row sets it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/player/Player.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/ExploreUI.h"
#include "game/ui/PauseMenu.h"
#include "tests/game/ui/HudTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::GameObject;

class ExploreUITest : public ::testing::Test {
 protected:
  // The stored fields are reset first, so that the HUD starts from the default 200 coins and level
  // 1. The dog is made before the HUD, and one frame runs after both so that tests meet a HUD that
  // has started.
  ExploreUITest() {
    PlayerPrefsKey::ResetRunTimeFields();
    hud_test::ShareSoundCache(engine);
    GameObject* dog = engine.CreateObject("Dog");
    player = dog->AddComponent<Player>();
    hudObject = engine.Instantiate("OutDoor/UI");
    hud = hudObject->GetComponent<ExploreUI>();
    engine.Frame();
  }
  ~ExploreUITest() override { PlayerPrefsKey::ResetRunTimeFields(); }

  // Looks at the object's own switch and ignores its parents, so a button can count as shown while
  // the panel around it is hidden.
  static bool Shown(const pt::Handle<GameObject>& o) { return o && o->ActiveSelf(); }
  int Coins() const { return PlayerPrefsKey::GetGameCoins(); }
  // Writes to the store behind the HUD's back: the coin label keeps its old text until an
  // operation of the HUD refreshes it.
  void SetCoins(int coins) { PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kGameCoins, coins); }
  // Rounds instead of cutting off, so 1.9 s is 57 frames even if the float product falls just
  // short of it.
  void Seconds(float s) { engine.RunFrames(static_cast<int>(std::lround(s * 30))); }
  template <class T>
  T* NewThing(const std::string& name) {
    return engine.CreateObject(name)->AddComponent<T>();
  }

  pt::Engine engine{pt::test::HeadlessConfig()};
  // The engine owns these objects; the pointers are good only until the object is destroyed or the
  // scene is replaced.
  Player* player = nullptr;
  GameObject* hudObject = nullptr;
  ExploreUI* hud = nullptr;
};

TEST_F(ExploreUITest, ComesUpAsTheOneHudWithItsFieldsSetAndShowsTheDogsStart) {
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(ExploreUI::main.Get(), hud);
  EXPECT_EQ(PlayerHud::main.Get(), hud);
  // Every field of the template is set.
  for (const auto& f : hud->Type().fields) {
    // These fields may be empty on a fresh HUD: they are filled during play or belong to the ads.
    // A new field that starts out empty has to be added here, or the check below fails.
    if (f.name == "EnterControl" || f.name == "IndoorControl" || f.name == "player" ||
        f.name == "veg" || f.name == "questJour" || f.name == "questGiver" ||
        f.name == "isShowPauseAds" || f.name == "ReelAdsFinish")
      continue;
    // Turns an object reference into its path, or into a null value when there is none, so a
    // reference that the template leaves unset shows up as null.
    struct : pt::DumpContext {
      pt::Json ObjectRef(const GameObject* o) override {
        return o ? pt::Json(o->Path()) : pt::Json();
      }
    } dump;
    EXPECT_FALSE(f.get(*hud, dump).is_null()) << f.name;
  }
  EXPECT_EQ(hud->ReelAdsFinish, "");
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(hud->coinText->text, "200");
  EXPECT_EQ(hud->playerLevel->text, "1");
  EXPECT_FLOAT_EQ(hud->healthSlider->value, 1.0f);
  // The bar holds a fraction, the experience so far divided by what level 1 asks for.
  EXPECT_FLOAT_EQ(hud->LevelExpSlider->value,
                  PlayerPrefsKey::PlayerCurrentExp() / PlayerPrefsKey::LevelExp(1));
  ASSERT_TRUE(hud->playerIcon->sprite);
  EXPECT_EQ(hud->playerIcon->sprite->path, "sprites/OutDoor/Player0.png");
  EXPECT_EQ(hud->backgroundClip ? hud->backgroundClip->Name() : "", "Music/Town");
  // No ad is ready without an ads manager: the poll hides the coin offer after a second.
  Seconds(1.1f);
  EXPECT_FALSE(Shown(hud->addCoinButton));
  EXPECT_FALSE(Shown(hud->adsButton));
  EXPECT_FALSE(Shown(hud->GiftObj));
}

TEST_F(ExploreUITest, UpdateDataShowsLevelHealthAndExperience) {
  struct Case {
    std::string name;
    float value, max;
    std::string level;
    float health, exp;
  };
  // The rows run on one HUD and an update touches only its own display, so each row lists all
  // three. The level stays at 2.5 after the second row, and health goes from full to 30/120 = 0.25
  // and then to 0.
  const std::vector<Case> cases = {
      {"Level", 3, 50, "3", 1, 0},  // a whole number without decimals
      {"Level", 2.5f, 50, "2.5", 1, 0},      {"Health", 30, 120, "2.5", 0.25f, 0},
      {"Health", 10, 0, "2.5", 0, 0},  // no maximum: an empty bar, not NaN
      {"LevelExp", 45, 60, "2.5", 0, 0.75f}, {"LevelExp", 5, -1, "2.5", 0, 0},
      {"Coins", 7, 9, "2.5", 0, 0},  // any other name: nothing
  };
  // Empties the experience bar first, because the HUD has already filled it from the store and the
  // early rows expect 0.
  hud->UpdateData("LevelExp", 0, 1);
  for (const Case& c : cases) {
    hud->UpdateData(c.name, c.value, c.max);
    SCOPED_TRACE(c.name + " " + std::to_string(c.value) + "/" + std::to_string(c.max));
    EXPECT_EQ(hud->playerLevel->text, c.level);
    EXPECT_FLOAT_EQ(hud->healthSlider->value, c.health);
    EXPECT_FLOAT_EQ(hud->LevelExpSlider->value, c.exp);
  }
}

TEST_F(ExploreUITest, TipsShowForTwoSecondsAndDeathOffersTheRevivalAfterTwo) {
  pt::test::LogCapture log;
  hud->ShowLevelUpTips();
  EXPECT_TRUE(Shown(hud->levelUpTips));
  hud->ShowNoMountTips();
  EXPECT_TRUE(Shown(hud->NoMountTips));
  hud->PlayerDeath();
  EXPECT_TRUE(log.Contains("----------------death------------"));
  // The tips and the death were started in the same frame, so one clock serves for both: 57 frames
  // fall just short of two seconds, and the 6 after them end at 2.1 s.
  Seconds(1.9f);
  EXPECT_TRUE(Shown(hud->levelUpTips));
  EXPECT_FALSE(Shown(hud->ReviveCoinPanel));
  Seconds(0.2f);
  EXPECT_FALSE(Shown(hud->levelUpTips));
  EXPECT_FALSE(Shown(hud->NoMountTips));
  // Without a video the coin offer comes.
  EXPECT_TRUE(Shown(hud->ReviveCoinPanel));
  EXPECT_FALSE(Shown(hud->RevivePanel));
}

TEST_F(ExploreUITest, ReviveForCoinsNeedsSixty) {
  struct Case {
    int coins;
    bool revived;
    int left;
  };
  // The price is 60. Exactly 60 is enough and leaves 0, 59 is refused and stays 59, and 200 leaves
  // 140.
  for (const Case& c : std::vector<Case>{{60, true, 0}, {59, false, 59}, {200, true, 140}}) {
    SCOPED_TRACE(c.coins);
    SetCoins(c.coins);
    // Sets up death and both panels afresh, since the row before may have revived the dog or
    // opened the notice.
    player->CurrentHealth = 0;
    player->death = true;
    hud->ReviveCoinPanel->SetActive(true);
    hud->NoEnoughCoinPanel->SetActive(false);
    hud->ReviveCoin();
    EXPECT_EQ(Coins(), c.left);
    EXPECT_EQ(player->death, !c.revived);
    EXPECT_EQ(Shown(hud->ReviveCoinPanel), !c.revived);
    EXPECT_EQ(Shown(hud->NoEnoughCoinPanel), !c.revived);
    // A refused revival is not held to any label text, because the amount was written straight to
    // the store.
    if (c.revived) {
      EXPECT_EQ(hud->coinText->text, std::to_string(c.left));
    }
  }
}

TEST_F(ExploreUITest, WithoutAnyAdTheRevivalByVideoIsFreeAndTheOfferCloses) {
  player->death = true;
  hud->RevivePanel->SetActive(true);
  hud->ShowReviveVideo();
  EXPECT_FALSE(player->death);
  EXPECT_FALSE(Shown(hud->RevivePanel));
  // The revival took no coins, and closing the video offer below pays none either.
  EXPECT_EQ(Coins(), 200);

  hud->ShowVideoPanel();
  EXPECT_TRUE(Shown(hud->VideoPanel));
  hud->adsButton->SetActive(true);
  hud->ShowVideo();
  EXPECT_FALSE(Shown(hud->VideoPanel));
  EXPECT_FALSE(Shown(hud->adsButton));
  EXPECT_FALSE(PlayerPrefsKey::isFirstShowRewardAds);
  EXPECT_EQ(Coins(), 200);
}

TEST_F(ExploreUITest, TheVideoNetworksEndPaysOnlyACompletedShowOfTheKeyItWasFor) {
  struct Case {
    std::string key;
    int state;  // 0 skipped, 1 completed, 2 unknown, -1 a failure to show
    int coins;
    bool revived;
    std::string keyAfter;
  };
  // A finished show clears the key whatever its state, but only a completed one pays: 50 coins for
  // the coin key, a revival for the other. A failure to show pays nothing and keeps the key.
  const std::vector<Case> cases = {
      {"ExploreUIRewardCoin", 1, 250, false, ""},
      {"ExploreUIRewardCoin", 0, 200, false, ""},
      {"ExploreUIRewardCoin", 2, 200, false, ""},
      {"ExploreUIRewardCoin", -1, 200, false, "ExploreUIRewardCoin"},
      {"Revive", 1, 200, true, ""},
      {"Revive", 0, 200, false, ""},
      {"Revive", -1, 200, false, "Revive"},
      {"", 1, 200, false, ""},
      {"GameSceneUIRewardCoin", 1, 200, false, ""},  // another screen's key pays nothing here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + std::to_string(c.state));
    // A capture for each row, so that a message logged by an earlier row can't satisfy this one.
    pt::test::LogCapture log;
    SetCoins(200);
    player->death = true;
    hud->RevivePanel->SetActive(true);
    hud->ReelAdsFinish = c.key;
    if (c.state < 0) {
      hud->OnReelAdsShowFailure("rewardedVideo", pt::ads::ReelAdsShowError::VIDEO_PLAYER_ERROR,
                                "player broke");
      EXPECT_TRUE(
          log.Contains("Error showing Ad Unit rewardedVideo: VIDEO_PLAYER_ERROR - player broke"));
    } else {
      // The unit's name makes no difference here; the key set above decides what is paid.
      hud->OnReelAdsShowComplete("any unit",
                                 static_cast<pt::ads::ReelAdsShowCompletionState>(c.state));
    }
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(player->death, !c.revived);
    EXPECT_EQ(Shown(hud->RevivePanel), !c.revived);  // a skipped revival leaves the offer open
    EXPECT_EQ(hud->ReelAdsFinish, c.keyAfter);
    // Only a payment is sure to have refreshed the label; the 200 was put into the store directly.
    if (c.coins != 200) {
      EXPECT_EQ(hud->coinText->text, std::to_string(c.coins));
    }
  }
}

TEST_F(ExploreUITest, CoinsAndRewardFeedback) {
  hud->AddCoins(25);
  EXPECT_EQ(Coins(), 225);
  EXPECT_EQ(hud->coinText->text, "225");
  hud->AddCoins(-1000);  // never below zero
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(hud->coinText->text, "0");

  // A marker text, to show that a reward without experience leaves this label alone.
  hud->taskExplbl->SetText("+9Exp");
  const float exp = PlayerPrefsKey::PlayerCurrentExp();
  // The coins are stored at once while the label waits for the animation. No frame runs before the
  // second reward, so both share one timeline and the label later jumps from 0 to 10.
  hud->ShowCoinParticle(5, 0, "Nice!");
  EXPECT_EQ(Coins(), 5);
  EXPECT_TRUE(Shown(hud->coinParticle.Get()
                        ? pt::Handle<GameObject>(&hud->coinParticle->GetGameObject())
                        : pt::Handle<GameObject>()));
  EXPECT_TRUE(hud->tasklbl->GetGameObject().ActiveSelf());
  EXPECT_EQ(hud->tasklbl->text, "Nice!");
  EXPECT_EQ(hud->taskExplbl->text, "+9Exp");  // no experience: the label keeps its text
  EXPECT_EQ(hud->coinText->text, "0");        // the counter moves when the coins land
  hud->ShowCoinParticle(5, 50, "Destroy Car");
  EXPECT_EQ(hud->taskExplbl->text, "+50Exp");
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), exp + 50);
  Seconds(1.5f);
  EXPECT_EQ(hud->coinText->text, "10");
  // Now 2.1 s after the rewards: the coin effect is gone but the task text still stands. It is off
  // by 3.1 s.
  Seconds(0.6f);
  EXPECT_FALSE(hud->coinParticle->GetGameObject().ActiveSelf());
  EXPECT_TRUE(hud->tasklbl->GetGameObject().ActiveSelf());
  Seconds(1.0f);
  EXPECT_FALSE(hud->tasklbl->GetGameObject().ActiveSelf());
}

TEST_F(ExploreUITest, VegetablesAreBoughtAtTheShownPriceAndNeverWithoutABasket) {
  auto* basket = NewThing<VegetableItem>("Basket");
  basket->score = 1;
  // A purchase pays the basket's experience to the dog.
  const float exp0 = PlayerPrefsKey::PlayerCurrentExp();
  // Experience is a float, so the gain is rounded before it is compared with the basket's whole
  // score.
  auto bought = [&] { return std::lround(PlayerPrefsKey::PlayerCurrentExp() - exp0); };
  // Nothing remembered: nothing spent.
  hud->VegBuyClick();
  EXPECT_EQ(Coins(), 200);

  hud->SetVegBuyButton(true, 30, basket);
  EXPECT_TRUE(Shown(hud->BuyVegButton));
  EXPECT_EQ(hud->VegPricelbl->text, "30");
  // The price is the one the button was shown with, whatever the label says now.
  hud->VegPricelbl->SetText("3");
  // Just enough for the remembered price of 30. Had the label's 3 been charged, 27 coins would be
  // left instead of 0.
  SetCoins(30);
  hud->VegBuyClick();  // exactly the price: bought
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(bought(), 1);
  EXPECT_EQ(hud->coinText->text, "0");
  // The purchase puts the button away; shown again, the basket is too dear now.
  EXPECT_FALSE(Shown(hud->BuyVegButton));
  // The purse is empty, so the experience gain staying at 1 shows that the refusal also gave
  // nothing away.
  hud->SetVegBuyButton(true, 30, basket);
  hud->VegBuyClick();  // too poor: the notice, nothing spent
  EXPECT_EQ(bought(), 1);
  EXPECT_TRUE(Shown(hud->NoEnoughCoinPanel));

  hud->SetVegBuyButton(false, 0, nullptr);
  EXPECT_FALSE(Shown(hud->BuyVegButton));
  // With 500 coins the price is no obstacle, so only the forgotten basket can stop this purchase.
  SetCoins(500);
  hud->VegBuyClick();
  EXPECT_EQ(Coins(), 500);
  // A basket that is gone by the time of the tap costs nothing.
  hud->SetVegBuyButton(true, 30, basket);
  engine.Destroy(&basket->GetGameObject());
  // Lets the destruction go through before the tap, while the HUD still has the basket's price and
  // button.
  engine.Frame();
  hud->VegBuyClick();
  EXPECT_EQ(Coins(), 500);
}

TEST_F(ExploreUITest, IndoorSpotsShowTheirButtonAndStartTheirAction) {
  struct Case {
    std::string action;
    int button;  // index into the four buttons, -1 none
  };
  auto buttons = [&] {
    // The order matches the numbers given to the HUD's indoor action: 0 eat, 1 sleep, 2 tennis,
    // whose button is the horn, and 3 the pitching machine.
    return std::vector<bool>{Shown(hud->EatButton), Shown(hud->SleepButton), Shown(hud->HornButton),
                             Shown(hud->PitchMachineButton)};
  };
  for (const Case& c : std::vector<Case>{
           {"Eat", 0}, {"Sleep", 1}, {"Tennis", 2}, {"PitchMachine", 3}, {"Swing", -1}}) {
    SCOPED_TRACE(c.action);
    auto* spot = NewThing<InDoorControl>("Spot");
    spot->ActionName = c.action;
    hud->ShowIndoorButton(spot);
    std::vector<bool> expected(4, false);
    if (c.button >= 0) expected[c.button] = true;
    EXPECT_EQ(buttons(), expected);
    // An unknown action still remembers the spot, so its action starts.
    hud->InDoorAction(c.button >= 0 ? c.button : 7);
    EXPECT_TRUE(spot->IsPlay);
    // Eating and sleeping put the buttons away; tennis and the machine keep them.
    const bool kept = c.button == 2 || c.button == 3;
    // The row without a button has no index to look up.
    if (c.button >= 0) {
      EXPECT_EQ(buttons()[c.button], kept);
    }
    hud->HideInDoorButton();
    EXPECT_EQ(buttons(), std::vector<bool>(4, false));
  }
}

TEST_F(ExploreUITest, ThemeAreasHandTheScreenOverAndBack) {
  auto* area = NewThing<ThemeEnterControl>("Carousel");
  // Showing the button also makes the area the one that a tap will enter; nothing starts until
  // then.
  hud->ShowEnterButton(area);
  EXPECT_TRUE(Shown(hud->EnterButton));
  EXPECT_FALSE(area->IsPlay);
  hud->ClickEnter();
  EXPECT_TRUE(area->IsPlay);
  EXPECT_FALSE(Shown(hud->EnterButton));
  EXPECT_FALSE(Shown(hud->MainPanel));
  EXPECT_FALSE(Shown(hud->TouchPadPanel));
  hud->ShowEnterButton(area);  // the ride ended
  EXPECT_TRUE(Shown(hud->MainPanel));
  EXPECT_TRUE(Shown(hud->TouchPadPanel));
  EXPECT_TRUE(Shown(hud->EnterButton));
  hud->HideEnterButton();
  EXPECT_FALSE(Shown(hud->EnterButton));

  hud->ShowDriveButton();
  EXPECT_TRUE(Shown(hud->DriveCarButton));
  hud->HideDriveButton();
  EXPECT_FALSE(Shown(hud->DriveCarButton));
  hud->SetMountButton(true);
  EXPECT_TRUE(Shown(hud->MountButton));
  hud->SetMountButton(false);
  EXPECT_FALSE(Shown(hud->MountButton));
}

TEST_F(ExploreUITest, TapsWithNothingRememberedDoNothing) {
  pt::test::LogCapture log;
  // Entering hides the main panel and the touch pad, so a tap that goes ahead without an area
  // would leave the player with an empty screen.
  hud->ClickEnter();
  EXPECT_TRUE(Shown(hud->MainPanel));
  EXPECT_TRUE(Shown(hud->TouchPadPanel));
  hud->InDoorAction(0);
  hud->MountClick();  // no controller anywhere
  auto* area = NewThing<ThemeEnterControl>("Carousel");
  // The HUD remembers an area that is then destroyed, a different case from never having had one.
  hud->ShowEnterButton(area);
  engine.Destroy(&area->GetGameObject());
  engine.Frame();
  hud->ClickEnter();  // the area is gone
  EXPECT_TRUE(Shown(hud->MainPanel));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ExploreUITest, PauseStopsTimeAndResumeRestartAndMenuRestartIt) {
  auto* pause = hudObject->GetComponent<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  pause->Open();
  EXPECT_TRUE(pause->IsOpen());
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
  EXPECT_FALSE(hud->isShowPauseAds);  // no ads manager: never an interstitial
  pause->Resume();
  EXPECT_FALSE(pause->IsOpen());
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);

  // Losing the focus pauses.
  engine.SendFocus(false);
  EXPECT_TRUE(pause->IsOpen());
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
  // Leaving: time runs again, and without an ads manager the menu loads at once.
  pause->Menu();
  // Checked before the next frame, so it is leaving the menu that restarts time and not the
  // loading of the new scene.
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  // The scene change shows only after a frame has run.
  engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GameScene");
}

TEST_F(ExploreUITest, LeavingAfterAPauseThatShowedAnInterstitialGoesStraightToTheMenu) {
  // Set by hand, as no interstitial can appear here without an ads manager.
  hud->isShowPauseAds = true;
  hud->BackGameScene();
  engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GameScene");
}

TEST_F(ExploreUITest, TheHudButtonsReachTheirOperations) {
  // Presses the real button in the template, so both its path and its wiring are tested. A failed
  // ASSERT leaves only this lambda, and the test goes on with its next step.
  auto press = [&](const std::string& path) {
    pt::Transform* t = hudObject->GetTransform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* b = t->GetGameObject().GetComponent<pt::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Press();
  };
  press("MainPanel/PauseButton");
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
  press("PausePanel/Card/Resume");
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  hud->addCoinButton->SetActive(true);  // as the poll does when an ad is ready
  press("MainPanel/Coins/AddCoinButton");
  EXPECT_TRUE(Shown(hud->VideoPanel));
  press("VideoPanel/Card/Later");
  EXPECT_FALSE(Shown(hud->VideoPanel));
  // With no coins the revive button must lead to the notice, which gives the next press something
  // to close.
  SetCoins(0);
  hud->ReviveCoinPanel->SetActive(true);
  press("ReviveCoinPanel/Card/Revive");
  EXPECT_TRUE(Shown(hud->NoEnoughCoinPanel));
  press("NoEnoughCoinPanel/Card/Ok");
  EXPECT_FALSE(Shown(hud->NoEnoughCoinPanel));
}

TEST_F(ExploreUITest, MainIsClearedWhenItsHudGoesAndNotByAnother) {
  GameObject* second = engine.Instantiate("OutDoor/UI");
  auto* newer = second->GetComponent<ExploreUI>();
  // The newest HUD takes over both static handles, even while the older one is still alive.
  EXPECT_EQ(ExploreUI::main.Get(), newer);
  // From the next frame on the fixture's own pointers to this HUD are stale and must not be used.
  engine.Destroy(hudObject);  // the older one goes: main stays with the newer
  engine.Frame();
  EXPECT_EQ(ExploreUI::main.Get(), newer);
  EXPECT_EQ(PlayerHud::main.Get(), newer);
  engine.Destroy(second);
  engine.Frame();
  EXPECT_EQ(ExploreUI::main.Raw(), nullptr);
  EXPECT_EQ(PlayerHud::main.Raw(), nullptr);
}

TEST_F(ExploreUITest, TheStoredDogsPortraitOrTheDefaultWhenItHasNone) {
  struct Case {
    int dog;
    std::string sprite;
  };
  for (const Case& c : std::vector<Case>{{4, "sprites/OutDoor/Player4.png"},
                                         {6, "sprites/OutDoor/Player6.png"},
                                         {9, "sprites/OutDoor/Player0.png"},
                                         {-2, "sprites/OutDoor/Player0.png"}}) {
    // Stored before the HUD is created, since the portrait is chosen as it starts. Dogs 9 and -2
    // have none and fall back to number 0.
    PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kCurrentDog, c.dog);
    GameObject* o = engine.Instantiate("OutDoor/UI");
    engine.Frame();
    auto* h = o->GetComponent<ExploreUI>();
    ASSERT_TRUE(h->playerIcon->sprite);
    EXPECT_EQ(h->playerIcon->sprite->path, c.sprite) << c.dog;
    engine.Destroy(o);
  }
}

}  // namespace
