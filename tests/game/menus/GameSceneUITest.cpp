/*
 * Builds the main menu in code on a headless engine and checks it through shown buttons, label
 * text, stored preferences, mixer levels and the active scene. Tests call the menu's handlers
 * directly, then run frames where the effect comes later, as with scene loads and the banner. The
 * Menu helper can leave the menu inactive, so a test can change references or stored values before
 * it starts. Coins, locks and dog states go through the same preference store the menu uses, so
 * what a test writes there is what the menu reads.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/GameSceneUI.h"
#include "packages/share/ShareSheet.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace menu_test {
// Registered here and not in the shared header, which would repeat the registration in each source
// file that includes it.
PT_REGISTER_COMPONENT(FakePromo);

namespace {

using pt::GameObject;

// The main menu built in code: five area pages (Town and Farm in the build list, the other
// three not yet), prices 0, 100, 500, 1000, 2000, and `dogs` dog models.
class GameSceneUITest : public MenuWorld {
 protected:
  // Pass `start` as false to get the menu wired but still inactive; the test then activates its
  // object and runs a frame itself. With `dogs` above zero the price list has seven entries
  // whatever the number of models, so Menu(1) still gets prices up to 1500.
  GameSceneUI& Menu(int dogs = 0, bool start = true) {
    GameObject* holder = Obj("Canvas");
    // The holder stays inactive while components are added and wired, so the menu does not start
    // with half its references empty.
    holder->SetActive(false);
    menu = holder->AddComponent<GameSceneUI>();
    GameObject* pages = Obj("Pages", holder);
    for (int i = 0; i < 5; ++i) Obj("Area" + std::to_string(i), pages);
    auto* carousel = Obj("Carousel", holder)->AddComponent<UICenterOnChild>();
    carousel->UIGrid = &pages->GetTransform();
    menu->centerChild = carousel;
    for (int i = 0; i < 5; ++i)
      menu->pageSelectObj.emplace_back(Obj("Dot" + std::to_string(i), holder));
    menu->leftBtn = Obj("LeftArrow", holder);
    menu->rightBtn = Obj("RightArrow", holder);
    menu->playBtn = Obj("PlayButton", holder);
    menu->unlockSceneBtn = Obj("UnlockButton", holder);
    menu->unlockDogBtn = Obj("UnlockDog", holder);
    menu->selectDogBtn = Obj("SelectDog", holder);
    menu->VideoPanel = Obj("VideoPanel", holder);
    menu->NoEnoughCoinPanel = Obj("NoEnoughCoinPanel", holder);
    menu->VideoPanel->SetActive(false);
    menu->NoEnoughCoinPanel->SetActive(false);
    menu->addCoinButton = Obj("CoinButton", holder);
    menu->coinText = Obj("CoinText", holder)->AddComponent<pt::Text>();
    menu->priceText = Obj("Price", holder)->AddComponent<pt::Text>();
    menu->prices = dogs ? std::vector<int>{0, 100, 300, 600, 900, 1200, 1500}
                        : std::vector<int>{0, 100, 500, 1000, 2000};
    menu->sceneNames = {"Town", "Farm", "Beach", "Snowfield", "Meadow"};
    for (int i = 0; i < dogs; ++i) menu->Dogs.emplace_back(Obj("Dog" + std::to_string(i), holder));
    // The same mixer pointer goes to the menu and to the fixture, so Db reads the levels the menu
    // sets.
    mixer = pt::AudioMixer::Default();
    menu->mixer = mixer;
    menu->musicMixerParameter = "MusicVolume";
    menu->soundMixerParameter = "SoundVolume";
    menu->musicSlider = Obj("MusicSlider", holder)->AddComponent<pt::Slider>();
    menu->soundSlider = Obj("SoundSlider", holder)->AddComponent<pt::Slider>();
    menu->musicToggle = Obj("MusicToggle", holder)->AddComponent<pt::Toggle>();
    menu->soundToggle = Obj("SoundToggle", holder)->AddComponent<pt::Toggle>();
    // The toggles' handlers, as the scene binds them.
    menu->musicToggle->onValueChanged.AddListener([m = menu](bool) { m->OnMusicToggleChange(); });
    // The lambda copies the pointer, since the `menu` member moves on to the newest menu when a
    // test calls Menu again.
    menu->soundToggle->onValueChanged.AddListener([m = menu](bool) { m->OnSoundToggleChange(); });
    if (start) {
      holder->SetActive(true);
      Frames(1);
    }
    return *menu;
  }
  // Gives the level in decibels. The result starts at 0, which is also the full-volume level, so a
  // 0 alone does not show that the parameter was written.
  float Db(const std::string& parameter) {
    float db = 0;
    mixer->GetFloat(parameter, db);
    return db;
  }

  // Points to the menu built last; a test that destroys that menu must call Menu again before
  // using this.
  GameSceneUI* menu = nullptr;
  pt::AudioMixerPtr mixer;
};

// Area 0 costs nothing, so the start stores it as unlocked; area 1 costs 100 and stays locked
// although the 200 starting coins would cover it.
TEST_F(GameSceneUITest, StartShowsCoinsFreeAreasAndTheFirstPageAtOnce) {
  GameSceneUI& m = Menu();
  EXPECT_EQ(GameSceneUI::main.Get(), &m);
  EXPECT_EQ(m.coinText->text, "200");
  EXPECT_EQ(Prefs().GetInt("OutDoorLock0", 0), 1);  // free
  EXPECT_EQ(Prefs().GetInt("OutDoorLock1", 0), 0);
  EXPECT_FALSE(Shown(m.leftBtn));
  EXPECT_TRUE(Shown(m.rightBtn));
  EXPECT_TRUE(Shown(m.playBtn));
  EXPECT_FALSE(Shown(m.unlockSceneBtn));
  EXPECT_EQ(m.priceText->text, "0");
  EXPECT_TRUE(Shown(m.pageSelectObj[0]));
  EXPECT_FALSE(Shown(m.pageSelectObj[1]));
  EXPECT_EQ(Prefs().GetInt("FirstLoadMore", 0), 1);
  // Without an ads manager the coin offer goes at the first poll.
  Frames(31);
  EXPECT_FALSE(Shown(m.addCoinButton));
}

TEST_F(GameSceneUITest, EachPageShowsItsArrowsPriceAndButtons) {
  GameSceneUI& m = Menu();
  // Despite the key's name, 1 means bought and 0 means still locked. Pages 1 and 2 are bought
  // here, so page 2 can show neither Play nor Unlock.
  Prefs().SetInt("OutDoorLock1", 1);
  Prefs().SetInt("OutDoorLock2", 1);
  struct Case {
    int page;
    bool left, right, play, unlock;
    const char* price;
  } cases[] = {
      {0, false, true, true, false, "0"},    {1, true, true, true, false, "100"},
      {2, true, true, false, false, "500"},  // bought, but its scene is not in the build yet
      {3, true, true, false, true, "1000"},  {4, true, false, false, true, "2000"},
      {9, true, false, false, true, "2000"},  // no such page: the price step is skipped
  };
  // The rows run in order on one menu, and the last one needs that: page 9 writes no price, so the
  // label still reads "2000" from page 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    m.ChangeCurrentPage(c.page);
    EXPECT_EQ(Shown(m.leftBtn), c.left);
    EXPECT_EQ(Shown(m.rightBtn), c.right);
    EXPECT_EQ(Shown(m.playBtn), c.play);
    EXPECT_EQ(Shown(m.unlockSceneBtn), c.unlock);
    EXPECT_EQ(m.priceText->text, c.price);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(m.pageSelectObj[i]), i == std::min(c.page, 4));
  }
  EXPECT_TRUE(log.Contains("9 is not an index of prices"));
}

// The purchase is tried at 99 coins and at exactly 100, the two sides of the price. The refusal
// must leave both the coins and the lock as they were.
TEST_F(GameSceneUITest, BuyingAnAreaNeedsItsWholePrice) {
  GameSceneUI& m = Menu();
  // The carousel's index and the menu's page are set separately, so that both stand on Farm before
  // the purchase.
  m.centerChild->SetCurrentPageIndex(1);
  m.ChangeCurrentPage(1);
  PlayerPrefsKey::AddGameCoins(-101);  // 99 left
  m.BuyButtonClick();
  EXPECT_EQ(Coins(), 99);
  EXPECT_TRUE(Shown(m.NoEnoughCoinPanel));
  EXPECT_EQ(Prefs().GetInt("OutDoorLock1", 0), 0);
  PlayerPrefsKey::AddGameCoins(1);
  m.BuyButtonClick();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(m.coinText->text, "0");
  EXPECT_EQ(Prefs().GetInt("OutDoorLock1", 0), 1);
  EXPECT_TRUE(Shown(m.playBtn));
  EXPECT_FALSE(Shown(m.unlockSceneBtn));
  m.PlayButtonClick();
  // Play does not load Farm directly: it stores the name as the scene to load, and the next frame
  // makes LoadScreen the active scene.
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Farm");
  Frames(1);
  EXPECT_EQ(Scene(), "LoadScreen");
}

// Dog states are 0 for locked, 1 for owned and 2 for chosen, with one dog chosen at a time.
TEST_F(GameSceneUITest, DogPagesWrapAroundAndFollowTheDogStates) {
  GameSceneUI& m = Menu(7);
  EXPECT_EQ(m.currentDog, 0);
  EXPECT_TRUE(Shown(m.Dogs[0]));
  // With seven models the index wraps at both ends: 0 - 1 gives 6 and 6 + 1 gives 0. A direction
  // of 0 stays on the same dog.
  struct Case {
    int from, direction, to;
  } cases[] = {{0, -1, 6}, {6, 1, 0}, {3, 1, 4}, {3, -1, 2}, {3, 0, 3}};
  for (const Case& c : cases) {
    m.currentDog = c.from;
    m.ChangeDogs(c.direction);
    EXPECT_EQ(m.currentDog, c.to) << c.from << " " << c.direction;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Shown(m.Dogs[i]), i == c.to);
  }
  // Dog 2 costs 300: one coin short opens the notice, the exact price buys it.
  m.currentDog = 2;
  // Writing currentDog changes nothing on screen, so the buttons and price are refreshed by hand.
  m.UpdataUIState();
  EXPECT_TRUE(Shown(m.unlockDogBtn));
  EXPECT_EQ(m.priceText->text, "300");
  // The starting 200 plus 99 makes 299, one short of 300; the single coin added later brings the
  // balance to the price, and buying leaves 0.
  PlayerPrefsKey::AddGameCoins(99);  // 299
  m.UnlockPlayer();
  EXPECT_EQ(DogState(2), 0);
  EXPECT_TRUE(Shown(m.NoEnoughCoinPanel));
  PlayerPrefsKey::AddGameCoins(1);
  m.UnlockPlayer();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(DogState(2), 1);
  EXPECT_TRUE(Shown(m.selectDogBtn));
  EXPECT_FALSE(Shown(m.unlockDogBtn));
  // Choosing dog 2 over dog 0, then choosing it again.
  int told = -1;
  int sub =
      PlayerPrefsKey::onPlayerChangeDelegate.Subscribe(*m.coinText, [&](int id) { told = id; });
  // Dog 0 is marked as chosen by hand, so that SelectDogs has an earlier choice to put back from 2
  // to 1.
  Prefs().SetInt("StateDog_0", 2);
  m.SelectDogs();
  EXPECT_EQ(DogState(0), 1);
  EXPECT_EQ(DogState(2), 2);
  EXPECT_EQ(Prefs().GetInt("CurrentDog", 0), 2);
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(Shown(m.playBtn));
  // Choosing the dog that is already chosen must not put it back to 1 as the previous choice.
  m.SelectDogs();
  EXPECT_EQ(DogState(2), 2);
  // The handler writes to the local `told`, so it must be gone before this test returns.
  PlayerPrefsKey::onPlayerChangeDelegate.Unsubscribe(sub);
  // A stored dog outside the models is skipped, not shown.
  m.currentDog = 9;
  // Index 9 matches none of the seven models, so dog 2 stays visible from the refresh before.
  m.UpdataUIState();
  EXPECT_TRUE(Shown(m.Dogs[2]));
}

TEST_F(GameSceneUITest, OneDogModelHidesTheArrows) {
  GameSceneUI& m = Menu(1, false);
  // Cleared before activation, so the menu starts with dogs as its only pages; with one model
  // there is nothing to page to.
  m.centerChild.Reset();  // the dog pages alone
  m.GetGameObject().SetActive(true);
  Frames(1);
  EXPECT_FALSE(Shown(m.leftBtn));
  EXPECT_FALSE(Shown(m.rightBtn));
}

// The expected levels fit 80 * value - 80 decibels: 0 gives -80, 0.25 gives -60, 0.5 gives -40 and
// 1 gives 0. The stored values are written before the menu starts, because the start is what
// applies them.
TEST_F(GameSceneUITest, VolumesReachTheMixerAndTheTogglesNeverSnapTheSliders) {
  PlayerPrefsKey::MusicValue(0);
  PlayerPrefsKey::SoundValue(0.5f);
  GameSceneUI& m = Menu(0, false);
  // With the slider already at 0.5, the -40 below cannot depend on the slider's value changing
  // during the start.
  m.soundSlider->SetValueWithoutNotify(0.5f);  // already showing the stored value
  m.GetGameObject().SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(Db("SoundVolume"), -40);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -80);
  EXPECT_FALSE(m.musicToggle->IsOn());
  // Dragging the music up from 0 turns the toggle on and leaves the slider where it was put.
  m.musicSlider->SetValue(0.25f);
  // Turning the toggle on runs its own handler, which sets full volume when the user flips it;
  // here it must keep the dragged 0.25.
  EXPECT_TRUE(m.musicToggle->IsOn());
  EXPECT_FLOAT_EQ(m.musicSlider->GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefsKey::MusicValue(), 0.25f);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -60);
  // The toggle turns the sound off and on at full volume.
  m.soundToggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(m.soundSlider->GetValue(), 0);
  EXPECT_FLOAT_EQ(Db("SoundVolume"), -80);
  m.soundToggle->SetIsOn(true);
  // Switching back on gives 1, not the 0.5 that was stored before the sound was turned off.
  EXPECT_FLOAT_EQ(PlayerPrefsKey::SoundValue(), 1);
  EXPECT_FLOAT_EQ(Db("SoundVolume"), 0);
}

// Three menus in one engine stand for three visits. The promo and the ads manager are separate
// objects that outlive each menu, so `opened` counts across all three and the banner flag can be
// read after a menu is gone.
TEST_F(GameSceneUITest, ThePopUpOpensOnceFromTheSecondLaunchAndTheBannerWaitsForIt) {
  MobileAdsManager& ads = Ads();
  auto* promo = Obj("Promo")->AddComponent<FakePromo>();
  Frames(45);
  // First launch: no pop-up, the banner at once.
  Menu();
  Frames(2);
  EXPECT_EQ(promo->opened, 0);
  EXPECT_TRUE(ads.showBannerDown);
  engine->Destroy(&menu->GetGameObject());
  Frames(1);
  EXPECT_FALSE(ads.showBannerDown);  // the banner goes with the menu
  // A later launch with the content ready: the pop-up, and the banner after it closes.
  Menu();
  Frames(5);
  EXPECT_EQ(promo->opened, 1);
  EXPECT_FALSE(ads.showBannerDown);
  // The fake window closes only when the test clears this flag; until then the banner must stay
  // down.
  promo->showing = false;
  Frames(4);
  EXPECT_TRUE(ads.showBannerDown);
  // Once a run.
  engine->Destroy(&menu->GetGameObject());
  Frames(1);
  Menu();
  Frames(2);
  EXPECT_EQ(promo->opened, 1);
}

// The primary network fills its requests here, and the 60 frames give the interstitial time to
// load before the menu asks for it.
TEST_F(GameSceneUITest, OnlyTheFirstTripToTheSelectionOffersAnInterstitial) {
  Ads(Ready::Primary);
  Frames(60);
  Menu();
  ASSERT_TRUE(MobileAdsManager::Instance->IsInterstitialReady());
  menu->SelectScene();
  EXPECT_TRUE(PlayerPrefsKey::IsShowAdsBefore);
  Frames(1);
  // The load waits for the advert, so a frame later the old scene is still active.
  EXPECT_EQ(Scene(), "GameScene");  // behind the advert
  ASSERT_NE(pt::ads::AdNetworks::Of(*engine).Showing(), nullptr);
}

// With no ads manager present, both values of the flag must lead to the same direct load.
TEST_F(GameSceneUITest, WithoutAdsTheWaysOutLoadAtOnce) {
  struct Case {
    void (GameSceneUI::*leave)();
    bool adsBefore;
    const char* scene;
  } cases[] = {{&GameSceneUI::SelectScene, false, "SelectScene"},
               {&GameSceneUI::SelectScene, true, "SelectScene"},
               {&GameSceneUI::PuzzleGameScene, false, "PuzzleMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each row returns to GameScene first, so the scene reached by the previous row cannot satisfy
    // the check.
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("GameScene"));
    PlayerPrefsKey::IsShowAdsBefore = c.adsBefore;
    (Menu().*c.leave)();
    Frames(1);
    EXPECT_EQ(Scene(), c.scene);
  }
  EXPECT_EQ(GameSceneUI::main.Get(), nullptr);  // cleared with the menu
}

// The link joins the store base and the application id from the settings. The invitation is
// compared whole, so its spacing, including the trailing space, counts.
TEST_F(GameSceneUITest, RateOpensTheStorePageAndShareOffersTheInvitation) {
  GameSceneUI& m = Menu();
  m.RateButtonClick();
  ASSERT_EQ(engine->App().OpenedLinks().size(), 1u);
  EXPECT_EQ(engine->App().OpenedLinks()[0], "https://store.example/details?id=com.pawtown.menus");
  m.ShareButtonClick();
  auto* sheet = engine->FindObjectOfType<pt::share::ShareSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->subject, "Share to Friends");
  EXPECT_EQ(sheet->chooserTitle, "Share via...");
  EXPECT_EQ(sheet->body,
            "I find a cool Simulation Game, the link is "
            "https://store.example/details?id=com.pawtown.menus . Wish play with you. Come join "
            "me! ");
}

}  // namespace
}  // namespace menu_test
