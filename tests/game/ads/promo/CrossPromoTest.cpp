/*
 * Runs the cross-promotion pop-up against a local server and checks the whole path: fetch the
 * descriptor, fetch the picture of the app whose turn it is, show the window, move on to the next
 * app. The descriptor, the pictures and the preferences (day of the last update, time of the last
 * display, index of the next app) carry over from one Run() to the next, and many tests depend on
 * that. Others empty the folder between cases to start without a cache. Each test sets its routes
 * and preferences first, then starts the controller and runs frames until the downloads have
 * settled.
 */
#include "tests/game/ads/promo/PromoFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace promo_test {
namespace {

class CrossPromo : public PromoTest {
 protected:
  // The pop-up as a scene holds it: the controller, its window with two buttons and a picture.
  CrossPromoController& Start() {
    // No frame runs in here, so a test can still inspect or change the controller before its first
    // frame. The window and the promo button start inactive; the controller has to switch them on
    // itself.
    pt::GameObject* root = engine->CreateObject("CrossPromo");
    auto* c = root->AddComponent<CrossPromoController>();
    pt::GameObject* window = engine->CreateObject("PromoWindow", &root->GetTransform());
    window->SetActive(false);
    c->PromoWindow = window;
    c->PlayBtn =
        engine->CreateObject("PlayBtn", &window->GetTransform())->AddComponent<pt::Button>();
    c->OkBtn = engine->CreateObject("OkBtn", &window->GetTransform())->AddComponent<pt::Button>();
    c->PromoImage =
        engine->CreateObject("PromoImage", &window->GetTransform())->AddComponent<pt::Image>();
    c->PromoButton = engine->CreateObject("PromoButton");
    c->PromoButton->SetActive(false);
    return *c;
  }
  // Serves a descriptor of `n` apps with pictures "pic<i>.png".
  void Serve(int version, int n) {
    std::vector<std::string> icons;
    for (int i = 0; i < n; ++i) icons.push_back("pic" + std::to_string(i) + ".png");
    server.Route("/adsFull.json", {200, Descriptor(version, icons)});
    for (auto& icon : icons) server.Route("/image/" + icon, {200, Png()});
  }
  // One run: start, settle, show the pop-up once when it is ready; the app shown ("" for none).
  std::string RunAndShow() {
    Run();
    CrossPromoController& c = Start();
    engine->RunFrames(20);
    if (!c.CrossPromoLoaded()) return "";
    c.ShowPromoWindow(0);
    // "?" marks a controller that said it was ready but did not open its window, so this cannot be
    // mistaken for "" (nothing ready).
    return c.IsPromoWindowShow() ? CrossPromoController::_curPromoPkg : "?";
  }
};

TEST_F(CrossPromo, FirstRunDownloadsShowsAndOpensTheStore) {
  Serve(1, 2);
  Run();
  CrossPromoController& c = Start();
  // The controller is registered as soon as the component is added, before any frame has run.
  EXPECT_EQ(CrossPromoWindow::main.Get(), &c);
  EXPECT_FALSE(c.CrossPromoLoaded());
  engine->RunFrames(20);
  ASSERT_TRUE(c.CrossPromoLoaded());
  // Only the picture of the current app is fetched; pic1.png waits until its app has its turn.
  EXPECT_EQ(Files(), (std::vector<std::string>{"adsFull.json", "promo/pic0.png"}));
  // The server sent a PNG, but the cache holds a JPEG under the same .png name.
  EXPECT_TRUE(IsJpeg("promo/pic0.png"));
  // The stamp is the day alone, at midnight and with the month first, so later starts on the same
  // day compare equal.
  EXPECT_EQ(Prefs().GetString("UpdateAdsFullDay"), "03/10/2026 12:00:00 AM");
  EXPECT_TRUE(c.PromoButton->ActiveSelf());

  c.ShowPromoWindow(0);
  EXPECT_TRUE(c.IsPromoWindowShow());
  EXPECT_EQ(Prefs().GetInt("FirstShowCross"), 1);
  EXPECT_EQ(Prefs().GetString("AdsLastShowed"), std::to_string(engine->Now().Ticks()));
  // Showing an app already stores the index of the next one, so a run that ends right here still
  // moves the rotation on.
  EXPECT_EQ(Prefs().GetInt("AdsFullIndex"), 1);
  ASSERT_TRUE(c.PromoImage->sprite);
  EXPECT_EQ(c.PromoImage->sprite->pixelsPerUnit, 40);
  c.PlayBtn->Press();
  c.OkBtn->Press();
  // Both buttons open the store page of the app on show, hence the same link twice.
  EXPECT_EQ(Links(), (std::vector<std::string>{"market://details?id=com.pawtown.app0",
                                               "market://details?id=com.pawtown.app0"}));

  // Closing picks the next app and loads its picture; the close guard covers the tap.
  c.HidePromoWindow();
  c.UpdatePromoSprite();
  // The next app has been picked but its picture is still to be downloaded, so the pop-up is not
  // ready until more frames have run.
  EXPECT_FALSE(c.CrossPromoLoaded());
  EXPECT_TRUE(PlayerPrefsKey::IsMouseOveCanvas());
  engine->RunFrames(20);
  EXPECT_TRUE(c.CrossPromoLoaded());
  EXPECT_EQ(CrossPromoController::_curPromoPkg, "com.pawtown.app1");
  // The second app comes from the descriptor already held; only its picture needed a request.
  EXPECT_EQ(server.Requests("/adsFull.json"), 1);
}

TEST_F(CrossPromo, SuccessiveRunsRotateThroughTheApps) {
  // No gap is required between displays, otherwise the second run on the same day would show
  // nothing.
  hours = 0;
  Serve(1, 3);
  std::vector<std::string> shown;
  // With three apps the stored index goes 1, 2, 0, 1 over the four runs, so the fourth shows app0
  // again.
  for (int run = 0; run < 4; ++run) shown.push_back(RunAndShow());
  EXPECT_EQ(shown, (std::vector<std::string>{"com.pawtown.app0", "com.pawtown.app1",
                                             "com.pawtown.app2", "com.pawtown.app0"}));
  // Only the first run downloaded (the cached date is today); each picture once.
  EXPECT_EQ(server.Requests("/adsFull.json"), 1);
  EXPECT_EQ(server.Requests("/image/pic0.png"), 1);

  // An index outside the list, past its end (5 of 3 apps) or negative, falls back to the first
  // app, and the rotation goes on from 1.
  for (int stored : {5, -1}) {
    Prefs().SetInt("AdsFullIndex", stored);
    EXPECT_EQ(RunAndShow(), "com.pawtown.app0") << stored;
    EXPECT_EQ(Prefs().GetInt("AdsFullIndex"), 1) << stored;
  }
}

TEST_F(CrossPromo, OneAppIsShownAndNothingMoreInTheRun) {
  hours = 0;
  Serve(1, 1);
  Run();
  CrossPromoController& c = Start();
  engine->RunFrames(20);
  ASSERT_TRUE(c.CrossPromoLoaded());
  c.ShowPromoWindow(0);
  // The next index, 1, wraps to 0 in a list of one, which is the app just shown. Nothing new
  // becomes ready after that.
  EXPECT_EQ(Prefs().GetInt("AdsFullIndex"), 0);
  c.UpdatePromoSprite();
  engine->RunFrames(20);
  EXPECT_FALSE(c.CrossPromoLoaded());
  EXPECT_FALSE(CrossPromoController::AdShown);
}

TEST_F(CrossPromo, HoursBetweenDisplaysGateTheWholeRun) {
  // `firstShow` 0 means that nothing has been shown yet, and then the gap is ignored even at
  // 1000000 hours. With 1 the gap counts: at 24 hours, a display 10 hours ago blocks and one 25
  // hours ago does not.
  struct Case {
    int hours;
    int firstShow;
    std::string lastShowed;  // "" for ticks of `ago` hours before now
    int ago;
    bool loads;
  } cases[] = {
      {24, 0, "", 1, true},                                   // never shown: any gap will do
      {1000000, 0, "", 1, true},     {24, 1, "", 10, false},  // shown 10 hours ago
      {24, 1, "", 25, true},         {0, 1, "", 0, true},
      {24, 1, "not ticks", 0, true},  // unreadable reads as "0", long ago
  };
  Serve(1, 2);
  for (const Case& k : cases) {
    // With the folder emptied, the presence of adsFull.json at the end tells whether this very
    // case downloaded it.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    hours = k.hours;
    Run();
    Prefs().SetInt("FirstShowCross", k.firstShow);
    // An hour is 36,000,000,000 ticks of 100 ns, so 10 hours ago is the current count less
    // 360,000,000,000.
    Prefs().SetString("AdsLastShowed",
                      k.lastShowed.empty()
                          ? std::to_string(Today().Ticks() - k.ago * 36'000'000'000LL)
                          : k.lastShowed);
    pt::test::LogCapture log;
    CrossPromoController& c = Start();
    c.LogOn = true;
    // Asked before the first frame: the answer comes from the preferences and the clock, not from
    // any download.
    EXPECT_EQ(c.CanShowAds(k.hours), k.loads) << k.hours << " " << k.ago;
    engine->RunFrames(20);
    EXPECT_EQ(c.CrossPromoLoaded(), k.loads) << k.hours << " " << k.ago;
    // A closed gate stops the descriptor download too, not just the display.
    EXPECT_EQ(Exists("adsFull.json"), k.loads);
  }
}

TEST_F(CrossPromo, NothingShowsBeforeTheStartOfPromotion) {
  hours = 0;
  Serve(1, 2);
  RunAndShow();
  Run({2022, 5, 17, 18, 59, 0, 0});
  CrossPromoController& c = Start();
  engine->RunFrames(20);
  // The picture is loaded, yet the pop-up does not count as ready: one minute before the start the
  // date alone holds it back.
  EXPECT_TRUE(CrossPromoController::AdLoaded);
  EXPECT_FALSE(c.CrossPromoLoaded());
  // The same controller turns ready once the clock moves, so the date is checked on each call.
  // 19:00:00 itself already counts as started.
  engine->Clock().SetFixedStart({2022, 5, 17, 19, 0, 0, 0});
  EXPECT_TRUE(c.CrossPromoLoaded());
}

TEST_F(CrossPromo, NewerDescriptorsReplaceTheCacheOthersChangeNothing) {
  hours = 0;
  Serve(2, 2);
  RunAndShow();
  const std::string cached = Read("adsFull.json");
  struct Case {
    int version;
    bool replaces;
  } cases[] = {{2, false}, {1, false}, {3, true}};
  for (const Case& k : cases) {
    // With today's date stored the run would use the cache without asking the server.
    Prefs().SetString("UpdateAdsFullDay", "03/09/2026 12:00:00 AM");  // yesterday: look again
    server.Route("/adsFull.json", {200, Descriptor(k.version, {"new0.png", "new1.png"})});
    server.Route("/image/new0.png", {200, Png(10)});
    server.Route("/image/new1.png", {200, Png(10)});
    RunAndShow();
    if (k.replaces) {
      // The index survives the replacement. The first run leaves it at 1, the two runs without a
      // replacement move it to 0 and back to 1, so the new list starts with its second app and
      // new1.png is fetched. The old pictures are gone.
      EXPECT_EQ(Files(), (std::vector<std::string>{"adsFull.json", "promo/new1.png"}));
      EXPECT_EQ(Prefs().GetString("UpdateAdsFullDay"), "03/10/2026 12:00:00 AM");
    } else {
      EXPECT_EQ(Read("adsFull.json"), cached) << k.version;
      // The old date stays, so the next start asks the server again.
      EXPECT_EQ(Prefs().GetString("UpdateAdsFullDay"), "03/09/2026 12:00:00 AM") << k.version;
    }
  }
}

TEST_F(CrossPromo, FailuresWriteNothingAndShowNothing) {
  struct Case {
    const char* what;
    pt::test::LoopbackServer::Answer descriptor, picture;
    // What the folder must hold afterwards. A bad descriptor is not written at all; a good one
    // stays cached even though its picture failed.
    std::vector<std::string> files;
  } cases[] = {
      {"404", {404, "gone"}, {200, Png()}, {}},
      {"malformed", {200, "{\"Version\": 1, \"games\": ["}, {200, Png()}, {}},
      {"no games", {200, "{\"Version\": 1}"}, {200, Png()}, {}},
      {"picture 404", {200, Descriptor(1, {"a.png"})}, {404, ""}, {"adsFull.json"}},
      {"not a picture", {200, Descriptor(1, {"a.png"})}, {200, "<html>"}, {"adsFull.json"}},
  };
  for (const Case& k : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    server.Route("/adsFull.json", k.descriptor);
    server.Route("/image/a.png", k.picture);
    pt::test::LogCapture log;
    EXPECT_EQ(RunAndShow(), "") << k.what;
    EXPECT_EQ(Files(), k.files) << k.what;
  }
}

TEST_F(CrossPromo, PictureNamesNeverLeaveTheirFolder) {
  hours = 0;
  // The explicit length keeps the zero byte and the "b" after it; without it the string would end
  // at "a".
  const std::string nul("a\0b", 3);
  // Empty names, parent folders, separators of both kinds, a zero byte and a name longer than
  // common file systems accept. In each case the descriptor is the only file that may appear.
  const std::vector<std::string> hostile = {
      "", "..", "../x", "a/b", "a\\b", nul, std::string(300, 'x')};
  for (const std::string& name : hostile) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    server.Route("/adsFull.json", {200, Descriptor(1, {name})});
    pt::test::LogCapture log;
    EXPECT_EQ(RunAndShow(), "") << name;
    EXPECT_EQ(Files(), (std::vector<std::string>{"adsFull.json"})) << name;
    EXPECT_TRUE(log.Contains("CrossPromo: Failded to load image")) << name;
  }
  // A picture named like the descriptor lands beside the other pictures.
  server.Route("/adsFull.json", {200, Descriptor(1, {"adsFull.json"})});
  // Pictures go into the promo folder, so this one cannot overwrite the descriptor of the same
  // name.
  server.Route("/image/adsFull.json", {200, Png()});
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  EXPECT_EQ(RunAndShow(), "com.pawtown.app0");
  EXPECT_EQ(Read("adsFull.json"), Descriptor(1, {"adsFull.json"}));
  EXPECT_TRUE(IsJpeg("promo/adsFull.json"));
}

TEST_F(CrossPromo, AnUnreadableCacheIsDroppedSoTheNextRunDownloads) {
  Serve(1, 2);
  // The first run finds the broken cache, deletes it and shows nothing; the download is left to
  // the second run.
  Write("adsFull.json", "{broken");
  pt::test::LogCapture log;
  EXPECT_EQ(RunAndShow(), "");
  EXPECT_TRUE(log.Contains("CrossPromo: desciptor is NULL"));
  EXPECT_FALSE(Exists("adsFull.json"));
  EXPECT_EQ(RunAndShow(), "com.pawtown.app0");
}

TEST_F(CrossPromo, ALaterCopyLeavesTheSurvivorAlone) {
  Serve(1, 2);
  Run();
  CrossPromoController& first = Start();
  engine->RunFrames(20);
  ASSERT_TRUE(first.CrossPromoLoaded());
  // The copy is added while the first controller is alive and must take over neither static
  // reference.
  pt::GameObject* copy = engine->CreateObject("Copy");
  copy->AddComponent<CrossPromoController>();
  engine->RunFrames(1);
  EXPECT_EQ(CrossPromoController::Instance.Get(), &first);
  EXPECT_EQ(CrossPromoWindow::main.Get(), &first);
  EXPECT_TRUE(first.CrossPromoLoaded());
  // Both references become empty with the first controller; neither passes to the copy.
  engine->Destroy(&first.GetGameObject());
  engine->RunFrames(1);
  EXPECT_FALSE(CrossPromoController::Instance);
  EXPECT_FALSE(CrossPromoWindow::main);
}

}  // namespace
}  // namespace promo_test
