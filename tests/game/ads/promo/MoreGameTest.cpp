/*
 * Tests the panels that advertise other apps, and the ads test screen, on a headless engine. A
 * panel is built by hand from made-up apps, one frame lets it pick and show them, and clicks are
 * then checked through the links the engine records. Run() comes before any object is made,
 * because the engine that owns the objects, the preferences and the link list exists only after
 * it.
 */
#include "tests/game/ads/promo/PromoFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsTest.h"
#include "game/ads/MoreGame.h"
#include "game/ads/PanelMore.h"

namespace promo_test {
namespace {

class MoreGames : public PromoTest {
 protected:
  // A panel with `slots` icon slots (titles for the first `titles`) over `apps` apps.
  MoreGame& Panel(int apps, int slots = 3, int titles = 3) {
    // The lists are filled after the component is added, so callers run their first frame only
    // once Panel has returned.
    auto* m = engine->CreateObject("MoreGames")->AddComponent<MoreGame>();
    for (int i = 0; i < apps; ++i)
      m->applist.push_back({"App" + std::to_string(i), pt::Sprite::FromPixels(1, 1, {0, 0, 0, 255}),
                            "com.pawtown.a" + std::to_string(i)});
    for (int i = 0; i < slots; ++i) {
      pt::GameObject* slot = engine->CreateObject("Slot" + std::to_string(i));
      m->iconImage.push_back(slot->AddComponent<pt::Image>());
      if (i < titles)
        m->iconTitle.push_back(
            engine->CreateObject("Title", &slot->GetTransform())->AddComponent<pt::Text>());
    }
    return *m;
  }
  // Indexes without a check, so `slot` must be below the `titles` given to Panel: Panel(9, 5, 1)
  // has a title for slot 0 only.
  std::string Title(MoreGame& m, int slot) { return m.iconTitle[slot]->text; }
};

// With nine apps the slots draw from 0-2, 3-5 and 6-8. With fewer than three apps a slot may
// repeat another's app: one app fills all three.
TEST_F(MoreGames, OneAppFromEachThirdOfTheList) {
  struct Case {
    int apps;
    int lo[3], hi[3];  // the range of each slot's app, both ends included
  } cases[] = {
      {1, {0, 0, 0}, {0, 0, 0}},
      {2, {0, 0, 0}, {0, 0, 1}},
      {3, {0, 1, 2}, {0, 1, 2}},
      {9, {0, 3, 6}, {2, 5, 8}},
  };
  for (const Case& k : cases) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      // Replaces the engine, so the seed has to be set after it and before the frame that picks;
      // panels of the previous round are gone.
      Run();
      engine->GetRandom().Seed(seed);
      MoreGame& m = Panel(k.apps);
      engine->RunFrames(1);
      ASSERT_EQ(m.currentApp.size(), 3u) << k.apps;
      for (int s = 0; s < 3; ++s) {
        EXPECT_GE(m.currentApp[s], k.lo[s]) << k.apps << " slot " << s;
        EXPECT_LE(m.currentApp[s], k.hi[s]) << k.apps << " slot " << s;
        EXPECT_EQ(Title(m, s), "App" + std::to_string(m.currentApp[s]));
        EXPECT_EQ(m.iconImage[s]->sprite, m.applist[m.currentApp[s]].app_icon);
      }
      // The link must name the app that slot 2 drew, not the app at index 2 of the list.
      m.ClickMoreApp(2);
      EXPECT_EQ(Links().back(),
                "market://details?id=com.pawtown.a" + std::to_string(m.currentApp[2]));
    }
  }
}

TEST_F(MoreGames, EmptyListsMissingTitlesAndBadSlotsAreSkipped) {
  Run();
  MoreGame& empty = Panel(0);
  engine->RunFrames(1);
  EXPECT_TRUE(empty.currentApp.empty());
  EXPECT_EQ(Title(empty, 0), "");
  empty.ClickMoreApp(0);
  EXPECT_TRUE(Links().empty());

  MoreGame& m = Panel(9, 5, 1);  // five slots, one title
  engine->RunFrames(1);
  // Slot 2 has no title but still gets its icon, while slots 3 and 4 lie beyond the three picks.
  EXPECT_EQ(m.iconImage[2]->sprite, m.applist[m.currentApp[2]].app_icon);
  EXPECT_FALSE(m.iconImage[3]->sprite);
  // Below the range, the first index past the three picks (though slot 3 has an image), and the
  // length of the app list.
  for (int bad : {-1, 3, 9}) m.ClickMoreApp(bad);
  EXPECT_TRUE(Links().empty());
}

TEST_F(MoreGames, PanelMoreOpensTheWebPageAndClosesToTheBanner) {
  Run();
  auto* panel = engine->CreateObject("PanelMore")->AddComponent<PanelMore>();
  // The base address is the storeLinkBase set in Run(); "&" and "=" become %26 and %3D, so the
  // text stays one id.
  panel->ClickMoreApp("com.pawtown.cats&x=1");
  EXPECT_EQ(Links(),
            std::vector<std::string>{"https://store.example/details?id=com.pawtown.cats%26x%3D1"});
  panel->CloseMoreApp();  // no ads manager: only hides
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(MoreGames, AdsTestWipesThePrefsAndRevealsThePopUpButton) {
  // Set before Run(), which copies it into the settings.
  hours = 0;
  server.Route("/adsFull.json", {200, Descriptor(1, {"p.png"})});
  server.Route("/image/p.png", {200, Png()});
  Run();
  Prefs().SetInt("GameCoins", 900);
  auto* test = engine->CreateObject("Canvas")->AddComponent<AdsTest>();
  test->crossBtn = engine->CreateObject("Cross");
  test->crossBtn->SetActive(false);
  engine->RunFrames(1);
  EXPECT_FALSE(test->crossBtn->ActiveSelf());  // no pop-up at all yet
  auto* promo = engine->CreateObject("CrossPromo")->AddComponent<CrossPromoController>();
  promo->PromoWindow = engine->CreateObject("PromoWindow");
  promo->PromoWindow->SetActive(false);
  engine->RunFrames(45);  // checked once a second
  EXPECT_TRUE(test->crossBtn->ActiveSelf());
  test->ShowPromoWindow(0);
  EXPECT_TRUE(promo->IsPromoWindowShow());
  test->statusText = engine->CreateObject("Status")->AddComponent<pt::Text>();
  test->Clear();
  // GameCoins, written above, and four keys stored by the game code during the run; a new
  // preference key there changes this number.
  EXPECT_EQ(test->statusText->text, "Saved data cleared (5 keys)");
  EXPECT_FALSE(Prefs().HasKey("GameCoins"));
  EXPECT_FALSE(Prefs().HasKey("FirstShowCross"));
}

}  // namespace
}  // namespace promo_test
