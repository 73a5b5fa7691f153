/*
 * Runs the "more apps" page against a local server and checks which entries it lists. The page
 * begins with static items; a descriptor from the cache or the server replaces them once at least
 * one of its icons is usable. Descriptor, icons and the day of the last update persist between
 * Run() calls, so a test often runs the page several times and counts the server's requests to
 * tell a cached start from a downloading one. Unlike the pop-up, this page accepts any version
 * that differs from the cached one.
 */
#include "tests/game/ads/promo/PromoFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MoreAppsStaticItems.h"

namespace promo_test {
namespace {

class MoreApps : public PromoTest {
 protected:
  // The page as the menu holds it: list, static items and handler on one object.
  MoreAppsHandler& Start(int staticItems = 2) {
    // The list and the static items are filled in before the handler is added, and no frame runs
    // until the caller asks for one.
    pt::GameObject* root = engine->CreateObject("MoreApps");
    auto* list = root->AddComponent<MoreAppsList>();
    pt::GameObject* entry = engine->CreateObject("Entry", &root->GetTransform());
    entry->AddComponent<pt::Button>();
    engine->CreateObject("Icon", &entry->GetTransform())->AddComponent<pt::Image>();
    engine->CreateObject("Name", &entry->GetTransform())->AddComponent<pt::Text>();
    // The template only serves as a pattern for the entries, so it must not appear on the page
    // itself.
    entry->SetActive(false);
    list->entryTemplate = entry;
    list->content =
        engine->CreateObject("Content", &root->GetTransform())->AddComponent<pt::RectTransform>();
    auto* items = root->AddComponent<MoreAppsStaticItems>();
    for (int i = 0; i < staticItems; ++i)
      items->Android.push_back(
          {nullptr, "Static" + std::to_string(i), "com.pawtown.s" + std::to_string(i)});
    auto* h = root->AddComponent<MoreAppsHandler>();
    h->_moreAppsBtn = engine->CreateObject("MoreAppsButton");
    h->_moreAppsPanel = engine->CreateObject("Page");
    return *h;
  }
  // Reads the labels in list order, through the child called "Name" that Start() gave the
  // template.
  std::vector<std::string> Names(MoreAppsHandler& h) {
    std::vector<std::string> out;
    for (pt::GameObject* e : h.GetComponent<MoreAppsList>()->Entries())
      out.push_back(e->GetTransform().Find("Name")->GetGameObject().GetComponent<pt::Text>()->text);
    return out;
  }
  void Serve(int version, const std::vector<std::string>& icons) {
    server.Route("/adsMore.json", {200, Descriptor(version, icons)});
    for (auto& icon : icons) server.Route("/image/" + icon, {200, Png()});
  }
  MoreAppsHandler& RunPage(pt::DateTime now = Today()) {
    Run(now);
    MoreAppsHandler& h = Start();
    // Thirty frames leave room for the descriptor, the icons and the removal of the static items'
    // component.
    engine->RunFrames(30);
    return h;
  }
};

TEST_F(MoreApps, OfflineTheStaticItemsStayAndTheNextStartTriesAgain) {
  server.Route("/adsMore.json", {404, ""});
  pt::test::LogCapture log;
  MoreAppsHandler& h = RunPage();
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Static0", "Static1"}));
  EXPECT_TRUE(h._moreAppsBtn->ActiveSelf());
  EXPECT_EQ(log.Count("AppShelf: ReelWebRequest error: "), 1);
  EXPECT_FALSE(h.GetComponent<MoreAppsStaticItems>());  // removed after 0.1 s
  h.GetComponent<MoreAppsList>()->Entries()[1]->GetComponent<pt::Button>()->Press();
  EXPECT_EQ(Links(), (std::vector<std::string>{"market://details?id=com.pawtown.s1"}));
  RunPage();
  // A failed download does not count as the day's update, so the second start on the same day asks
  // again: 2 requests.
  EXPECT_EQ(server.Requests("/adsMore.json"), 2);
  EXPECT_TRUE(Files().empty());
}

TEST_F(MoreApps, TheButtonWaitsForTheStartOfPromotion) {
  server.Route("/adsMore.json", {404, ""});
  MoreAppsHandler& h = RunPage({2022, 5, 17, 18, 0, 0, 0});
  EXPECT_FALSE(h._moreAppsBtn->ActiveSelf());
  // The date now allows the button, but Start(0) provides no static items and the descriptor is a
  // 404, so the empty list keeps it hidden.
  Run({2022, 5, 17, 19, 0, 0, 0});
  MoreAppsHandler& later = Start(0);
  engine->RunFrames(5);
  EXPECT_FALSE(later._moreAppsBtn->ActiveSelf());  // no entries at all
}

TEST_F(MoreApps, FirstDownloadReplacesTheListAndCachesEverything) {
  Serve(4, {"a.png", "b.png", "a.png"});  // two games share one icon
  MoreAppsHandler& h = RunPage();
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Game0", "Game1", "Game2"}));
  // The cache adds ".png" to the icon's name whatever it ends in, so "a.png" becomes "a.png.png".
  // Three games with two different icons give two files, and the shared icon is requested once.
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.png.png", "adsMore.json", "b.png.png"}));
  EXPECT_TRUE(IsJpeg("a.png.png"));
  EXPECT_EQ(Read("adsMore.json"), Descriptor(4, {"a.png", "b.png", "a.png"}));
  EXPECT_EQ(Prefs().GetString("UpdateAdsMoreTime1"), "03/10/2026 12:00:00 AM");
  EXPECT_EQ(server.Requests("/image/a.png"), 1);
  h.GetComponent<MoreAppsList>()->Entries()[2]->GetComponent<pt::Button>()->Press();
  EXPECT_EQ(h.link, "market://details?id=com.pawtown.app2");
  EXPECT_EQ(Links(), std::vector<std::string>{h.link});

  // The same day: built from the cache, no traffic.
  MoreAppsHandler& again = RunPage();
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Game0", "Game1", "Game2"}));
  EXPECT_EQ(server.Requests("/adsMore.json"), 1);
  EXPECT_EQ(server.Requests("/image/b.png"), 1);
}

TEST_F(MoreApps, UpdatePolicies) {
  Serve(1, {"i0", "i1", "i2", "i3", "i4"});
  RunPage();
  // The contents do not matter; the test only looks at which of these files the smaller descriptor
  // removes.
  Write("MoreAppIcon_3.png", "x");
  Write("MoreAppIcon_4.png", "x");
  Write("MoreAppIcon_2.png", "x");

  // The next day, an unchanged version: nothing written, not even the date.
  Serve(1, {"z"});
  // The version is still 1, so the different icon list is ignored. As the date is not moved on
  // either, the following run on this same day asks the server again.
  RunPage(DaysLater(1));
  EXPECT_EQ(Read("adsMore.json"), Descriptor(1, {"i0", "i1", "i2", "i3", "i4"}));
  EXPECT_EQ(Prefs().GetString("UpdateAdsMoreTime1"), "03/10/2026 12:00:00 AM");

  // Any other version, even a lower one, replaces the cache: 3 games for 5.
  Serve(0, {"i0", "i1", "i2"});
  MoreAppsHandler& h = RunPage(DaysLater(1));
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Game0", "Game1", "Game2"}));
  // The rebuilt entries (reused objects) open only their new app's link.
  h.GetComponent<MoreAppsList>()->Entries()[1]->GetComponent<pt::Button>()->Press();
  EXPECT_EQ(Links(), (std::vector<std::string>{"market://details?id=com.pawtown.app1"}));
  // The entry object is called "App" plus its position, while its label shows the game's name.
  EXPECT_EQ(h.GetComponent<MoreAppsList>()->Entries()[2]->Name(), "App2");
  // Going from 5 games to 3 removes the files numbered 3 and 4, which no longer have a game;
  // number 2 still has one and stays.
  EXPECT_FALSE(Exists("MoreAppIcon_3.png"));
  EXPECT_FALSE(Exists("MoreAppIcon_4.png"));
  EXPECT_TRUE(Exists("MoreAppIcon_2.png"));
  // Once for the first download and once for the replacement. i3 is not in the new list, so its
  // count stays at 1.
  EXPECT_EQ(server.Requests("/image/i0"), 2);  // fetched again though cached
  EXPECT_EQ(server.Requests("/image/i3"), 1);
  EXPECT_EQ(Prefs().GetString("UpdateAdsMoreTime1"), "03/11/2026 12:00:00 AM");
  // One request on the first day and one for each of the two runs on the next day.
  EXPECT_EQ(server.Requests("/adsMore.json"), 3);
}

TEST_F(MoreApps, FailedIconsAndBadNamesLeaveTheirItemsOut) {
  const std::string nul("a\0b", 3);
  server.Route("/adsMore.json",
               {200, Descriptor(1, {"", "..", "../x", "a/b", "a\\b", nul, std::string(300, 'x'),
                                    "missing", "html", "ok"})});
  server.Route("/image/html", {200, "<html>"});
  server.Route("/image/ok", {200, Png()});
  Run();
  // This is the pop-up's rotation index, kept in the same preferences. It is set to 2 so that the
  // reset to 0 by this run can be seen below.
  Prefs().SetInt("AdsFullIndex", 2);
  pt::test::LogCapture log;
  MoreAppsHandler& h = Start();
  engine->RunFrames(40);
  // Seven names cannot be used, "missing" has no route and "html" is no picture, which makes the 9
  // logged failures. The tenth game keeps its own name, Game9, although it is the only entry left.
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Game9"}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"adsMore.json", "ok.png"}));
  EXPECT_EQ(log.Count("AppShelf: Failded to load image"), 9);
  EXPECT_EQ(Prefs().GetInt("AdsFullIndex"), 0);
  // A failed icon is not tried again within the run.
  EXPECT_EQ(server.Requests("/image/missing"), 1);
}

TEST_F(MoreApps, EveryIconFailingKeepsTheStaticItems) {
  server.Route("/adsMore.json", {200, Descriptor(1, {"gone0", "gone1"})});
  MoreAppsHandler& h = RunPage();
  // The descriptor itself is good, but without one usable icon the list would be empty, so the
  // static items are left in place.
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Static0", "Static1"}));
}

TEST_F(MoreApps, BadCachesAreRepaired) {
  Serve(1, {"a"});
  RunPage();
  // A cached icon that does not decode is fetched again.
  Write("a.png", "not a picture");
  MoreAppsHandler& h = RunPage();
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Game0"}));
  EXPECT_TRUE(IsJpeg("a.png"));
  // One request from the first run and one for the repair; the descriptor was still read from the
  // cache.
  EXPECT_EQ(server.Requests("/image/a"), 2);
  // An unreadable descriptor is dropped, so the next start downloads.
  Write("adsMore.json", "{\"Version\": 1}");
  pt::test::LogCapture log;
  RunPage();
  EXPECT_TRUE(log.Contains("AppShelf: Json parse error"));
  EXPECT_TRUE(log.Contains("AppShelf: desciptor is NULL"));
  // The run that drops the bad descriptor does not download a new one, so the count is still 1
  // here and reaches 2 only with the next start.
  EXPECT_EQ(server.Requests("/adsMore.json"), 1);
  MoreAppsHandler& next = RunPage();
  EXPECT_EQ(Names(next), (std::vector<std::string>{"Game0"}));
  EXPECT_EQ(server.Requests("/adsMore.json"), 2);
}

TEST_F(MoreApps, ADownloadThatIsNotADescriptorSavesNothing) {
  // This is well-formed JSON with a version but no list of games, and it is refused as a parse
  // error. Neither a file nor a cached list results, so the static items stay.
  server.Route("/adsMore.json", {200, "{\"Version\": 1, \"items\": []}"});
  pt::test::LogCapture log;
  MoreAppsHandler& h = RunPage();
  EXPECT_TRUE(log.Contains("AppShelf: Json parse error"));
  EXPECT_TRUE(log.Contains("AppShelf: Error parsing downloaded descriptor file"));
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Static0", "Static1"}));
}

TEST_F(MoreApps, ThePageAndItsOtherPanelToggle) {
  Run();
  MoreAppsHandler& h = Start();
  // Start() leaves this second panel unset; here it is given so that its state can be seen to be
  // the opposite of the page's. No frame is run, so both switches take effect within the call.
  h._moreAppsPanel1 = engine->CreateObject("Other");
  h.ShowMoreApp();
  EXPECT_TRUE(h._moreAppsPanel->ActiveSelf());
  EXPECT_FALSE(h._moreAppsPanel1->ActiveSelf());
  h.HideMoreApp();
  EXPECT_FALSE(h._moreAppsPanel->ActiveSelf());
  EXPECT_TRUE(h._moreAppsPanel1->ActiveSelf());
}

}  // namespace
}  // namespace promo_test
