/*
 * Plays the real scenes from boot to the town by clicking objects found by path, as the event
 * system would deliver the clicks. RunUntil steps frames until a named scene is active and closes
 * adverts on the way, Click presses one object and runs a frame, and Active reads what is visible.
 * The test is one long chain: the dog bought and chosen in the store must still show in the later
 * scenes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/ads/CrossPromoWindow.h"
#include "game/ads/MobileAdsManager.h"
#include "game/player/ChangeMaterials.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/GameSceneUI.h"
#include "packages/gallery/GallerySelector.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::GameObject;

// The real menu scenes, headless, as a player goes through them: from boot to the menu, into
// the dog store to buy and choose Shadow, then to the places and into the town.
class MenuPlayTest : public ::testing::Test {
 protected:
  // These statics are shared by the whole test program, so values from an earlier test are cleared
  // before the first scene loads.
  MenuPlayTest() {
    PlayerPrefsKey::ResetRunTimeFields();
    MobileAdsManager::Instance = nullptr;
    CrossPromoWindow::main = nullptr;
  }
  // This body runs before the engine member is destroyed, and it leaves no pointers to that
  // engine's objects for the next test.
  ~MenuPlayTest() override {
    MobileAdsManager::Instance = nullptr;
    CrossPromoWindow::main = nullptr;
    PlayerPrefsKey::ResetRunTimeFields();
  }
  // Returns false when the scene has not come up in time. The limit counts passes, not frames: a
  // pass that closes an advert runs two, one inside Click and one here. At least one frame runs
  // even if the scene is already active.
  bool RunUntil(const std::string& scene, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      // An interstitial on the way is closed as soon as it offers its close button.
      if (GameObject* close = engine.FindObject("AdNetworks/FullScreen/Close"))
        if (close->ActiveInHierarchy()) Click("AdNetworks/FullScreen/Close");
      engine.Frame();
      if (engine.Scenes().ActiveSceneName() == scene) return true;
    }
    return false;
  }
  // The click goes through the event system, which can refuse it and give the reason in `why`. A
  // failed ASSERT leaves only this helper, so the calling test carries on with the failure
  // recorded.
  void Click(const std::string& path) {
    GameObject* o = engine.FindObject(path);
    ASSERT_NE(o, nullptr) << path;
    std::string why;
    ASSERT_TRUE(engine.GetService<pt::EventSystem>().Click(*o, why)) << path << ": " << why;
    engine.Frame();
  }
  // A missing object counts as inactive, so a false result does not prove that the path exists.
  bool Active(const std::string& path) {
    GameObject* o = engine.FindObject(path);
    return o && o->ActiveInHierarchy();
  }

  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(MenuPlayTest, BuyAndChooseShadowThenPlayTheTownFromThePlaces) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Boot"));
  ASSERT_TRUE(RunUntil("GameScene"));
  engine.RunFrames(5);
  EXPECT_EQ(engine.FindObject("Canvas/TopLeft/CoinText")->GetComponent<pt::Text>()->text, "200");
  EXPECT_TRUE(Active("Stage/Dogs/Dog0"));
  EXPECT_TRUE(Active("Canvas/PlayButton"));  // Town is free

  const std::string list = "Canvas/DogStore/Panel/Card/List/";
  Click("Canvas/BottomBar/DogsButton");
  ASSERT_TRUE(Active("Canvas/DogStore/Panel"));
  EXPECT_TRUE(Active(list + "Item0/Chosen"));
  Click(list + "Item1/UnlockBtn");
  // Item1 costs 100 of the starting 200 coins. Unlocking does not choose the dog, so a separate
  // click on its select button follows.
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 100);
  Click(list + "Item1/SelectBtn");
  EXPECT_EQ(PlayerPrefsKey::Store().GetInt("CurrentDog", 0), 1);
  EXPECT_TRUE(Active(list + "Item1/Chosen"));
  EXPECT_TRUE(Active(list + "Item0/SelectBtn"));
  EXPECT_TRUE(Active("Stage/Dogs/Dog1"));
  EXPECT_FALSE(Active("Stage/Dogs/Dog0"));
  Click("Canvas/DogStore/Panel/Card/CloseButton");
  // The panel gets ten frames to become inactive after the close button is clicked.
  engine.RunFrames(10);
  EXPECT_FALSE(Active("Canvas/DogStore/Panel"));

  Click("Canvas/BottomBar/PlacesButton");
  ASSERT_TRUE(RunUntil("SelectScene"));
  engine.RunFrames(3);
  auto* portrait = engine.FindObject("Canvas/TopLeft/Portrait")->GetComponent<pt::Image>();
  ASSERT_TRUE(portrait->sprite);
  // The portrait's file number is the chosen dog's index, so Player1 shows that the choice
  // survived the scene change, as the 100 coins below do for the balance.
  EXPECT_EQ(portrait->sprite->path, "sprites/OutDoor/Player1.png");
  EXPECT_EQ(engine.FindObject("Canvas/TopLeft/CoinText")->GetComponent<pt::Text>()->text, "100");
  Click("Canvas/PlayButton");
  ASSERT_TRUE(RunUntil("Town"));
  engine.RunFrames(5);
  auto* looks = engine.FindObject("Spawn/Animal")->GetComponent<ChangeMaterials>();
  ASSERT_NE(looks, nullptr);
  // The next check reads index 1, so the list must hold at least two materials.
  ASSERT_GE(looks->materials.size(), 2u);
  EXPECT_EQ(looks->playerSkin->GetSharedMaterial(), looks->materials[1]);
}

}  // namespace
