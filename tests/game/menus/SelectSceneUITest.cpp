/*
 * Builds the scene selection over a five-area gallery and checks what it shows, what it sells and
 * which scene it loads. The gallery decides the current page, and the page indexes the names, the
 * prices and the stored locks alike. Tests store their values before Screen(), since the screen
 * reads them as it starts, then move the gallery and call the button handlers directly. Scene
 * loads take effect in a later frame, so a frame runs between a request and the check of the
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SceneSwitches.h"
#include "game/ui/SelectSceneUI.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace menu_test {
namespace {

using pt::GameObject;

// The scene selection built in code over a gallery of five areas (Town and Farm in the build
// list), prices 0, 100, 500, 1000, 2000.
class SelectSceneUITest : public MenuWorld {
 protected:
  SelectSceneUI& Screen() {
    GameObject* holder = Obj("Canvas");
    // Kept inactive until all fields are set, so the screen starts with complete references.
    holder->SetActive(false);
    holder->AddComponent<pt::RectTransform>();
    screen = holder->AddComponent<SelectSceneUI>();
    GameObject* gallery = Obj("Gallery", holder);
    gallery->AddComponent<pt::RectTransform>();
    for (int i = 0; i < 5; ++i)
      Obj("Area" + std::to_string(i), gallery)->AddComponent<pt::RectTransform>();
    screen->selectManager = gallery->AddComponent<pt::GallerySelector>();
    // Names and prices are parallel lists: index 1 is Farm at 100 coins, and its lock is stored
    // under "OutDoorLock1".
    screen->sceneNames = {"Town", "Farm", "Beach", "Snowfield", "Meadow"};
    screen->prices = {0, 100, 500, 1000, 2000};
    screen->playBtn = Obj("PlayButton", holder);
    screen->unlockSceneBtn = Obj("UnlockButton", holder);
    screen->priceText = Obj("Price", holder)->AddComponent<pt::Text>();
    screen->coinText = Obj("CoinText", holder)->AddComponent<pt::Text>();
    screen->playerIcon = Obj("Portrait", holder)->AddComponent<pt::Image>();
    screen->playerLevel = Obj("Level", holder)->AddComponent<pt::Text>();
    screen->healthSlider = Obj("HealthBar", holder)->AddComponent<pt::Slider>();
    screen->LevelExpSlider = Obj("ExpBar", holder)->AddComponent<pt::Slider>();
    screen->VideoPanel = Obj("VideoPanel", holder);
    screen->NoEnoughCoinPanel = Obj("NoEnoughCoinPanel", holder);
    // Both panels start hidden, so one seen open later was opened by the test's own action.
    screen->VideoPanel->SetActive(false);
    screen->NoEnoughCoinPanel->SetActive(false);
    Prefs().SetInt("OutDoorLock0", 1);  // as the menu leaves it
    holder->SetActive(true);
    Frames(1);
    return *screen;
  }
  SelectSceneUI* screen = nullptr;
};

TEST_F(SelectSceneUITest, StartShowsTheChosenDogAndItsProgress) {
  // The bar is the experience divided by what the level needs: 40 at level 1 fills half, so 80 are
  // needed there, and 150 at level 3 means 300.
  struct Case {
    int dog, level;
    float exp, bar;
    const char* portrait;
  } cases[] = {{3, 1, 40, 0.5f, "sprites/OutDoor/Player3.png"},
               {0, 3, 150, 0.5f, "sprites/OutDoor/Player0.png"},
               {9, 2, 0, 0, ""}};  // no portrait: the scene's picture stays
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dog);
    // A new world for each case; the dog, level and experience must be stored before Screen()
    // builds and starts the screen.
    TearDown();
    SetUp();
    Prefs().SetInt("CurrentDog", c.dog);
    PlayerPrefsKey::PlayerLevel(c.level);
    PlayerPrefsKey::PlayerCurrentExp(c.exp);
    SelectSceneUI& s = Screen();
    // Without a sprite the path counts as "", which is what the case of dog 9 expects.
    EXPECT_EQ(s.playerIcon->sprite ? s.playerIcon->sprite->path : "", c.portrait);
    EXPECT_EQ(s.playerLevel->text, std::to_string(c.level));
    EXPECT_FLOAT_EQ(s.healthSlider->GetValue(), 1);
    EXPECT_FLOAT_EQ(s.LevelExpSlider->GetValue(), c.bar);
    EXPECT_EQ(s.coinText->text, "200");
    EXPECT_EQ(s.priceText->text, "0");
    EXPECT_TRUE(Shown(s.playBtn));
  }
}

TEST_F(SelectSceneUITest, TheNearestAreaShowsItsPriceInTheSameFrame) {
  SelectSceneUI& s = Screen();
  s.selectManager->JumpTo(2);
  // One frame has to do for both steps: the gallery settles on page 2 and the screen then shows
  // its price. If the screen updated before the gallery, it would lag by a frame.
  Frames(1);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(s.priceText->text, "500");
  EXPECT_FALSE(Shown(s.playBtn));
  EXPECT_TRUE(Shown(s.unlockSceneBtn));
}

TEST_F(SelectSceneUITest, PlayTakesTheAreaUnderTheCentreAndNeverALockedOne) {
  SelectSceneUI& s = Screen();
  // Swiped to Farm (locked) and tapped before the screen refreshed: nothing is played.
  s.selectManager->JumpTo(1);
  // No frame has run since the jump, so the handler must ask the gallery for the page itself. With
  // the old page 0 it would play Town, which is unlocked.
  s.PlayButtonClick();
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_FALSE(Shown(s.playBtn));
  EXPECT_TRUE(Shown(s.unlockSceneBtn));
  // The frame gives a wrongly requested load the time to happen, so the unchanged scene proves
  // that none was asked for.
  Frames(1);
  EXPECT_EQ(Scene(), "GameScene");
  // Bought with exactly its price, then played.
  PlayerPrefsKey::AddGameCoins(-101);
  // 200 - 101 leaves 99, one short of Farm's price: the coins and the lock stay as they are and
  // the panel opens.
  s.BuyButtonClick();
  EXPECT_EQ(Coins(), 99);
  EXPECT_TRUE(Shown(s.NoEnoughCoinPanel));
  EXPECT_EQ(Prefs().GetInt("OutDoorLock1", 0), 0);
  PlayerPrefsKey::AddGameCoins(1);
  // With exactly 100 the purchase goes through. The buttons swap within the call, as no frame runs
  // before they are checked.
  s.BuyButtonClick();
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(Shown(s.playBtn));
  EXPECT_FALSE(Shown(s.unlockSceneBtn));
  s.PlayButtonClick();
  // Play only stores the target and loads the loading scene, so after one frame the scene is
  // "LoadScreen" and not yet "Farm".
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "Farm");
  Frames(1);
  EXPECT_EQ(Scene(), "LoadScreen");
}

TEST_F(SelectSceneUITest, BackGoesThroughTheLoadingSceneAndTheSwitchesLoadAtOnce) {
  Screen().BackGameScene();
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "GameScene");
  Frames(1);
  EXPECT_EQ(Scene(), "LoadScreen");
  // Unlike the screen's own buttons, this switch and the one below reach the named scene without
  // the loading scene in between.
  Obj("Switch")->AddComponent<TestChangeScene>()->ChangeScene("Town");
  Frames(1);
  EXPECT_EQ(Scene(), "Town");
  auto* back = Obj("Back")->AddComponent<BackToMainMenu>();
  back->sceneName = "GameScene";
  back->OnButtonClick();
  Frames(1);
  EXPECT_EQ(Scene(), "GameScene");
}

}  // namespace
}  // namespace menu_test
