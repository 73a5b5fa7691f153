#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/store/PrefsStore.h"
#include "game/ads/CrossPromoWindow.h"
#include "game/ads/MobileAdsManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/ad_networks/AdNetworks.h"
#include "tests/support/TestSupport.h"

namespace menu_test {

enum class Ready { Video, Primary, None };

// A cross-promotion pop-up that shows when told and closes when the test says.
class FakePromo : public CrossPromoWindow {
 public:
  static void Reflect(pt::TypeBuilder<FakePromo>&) {}
  bool loaded = true;
  bool showing = false;
  int opened = 0;
  void Awake() override { main = this; }
  bool CrossPromoLoaded() override { return loaded; }
  void ShowPromoWindow(int) override {
    ++opened;
    showing = true;
  }
  bool IsPromoWindowShow() override { return showing; }
};

// A headless engine on the menu fixture (build list: GameScene, LoadScreen, SelectScene, Town,
// Farm, PuzzleMenu), in "GameScene", with or without the ads manager over the substitute
// networks.
class MenuWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefsKey::ResetRunTimeFields();
    MobileAdsManager::Instance = nullptr;
    CrossPromoWindow::main = nullptr;
    engine.emplace(Config());
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("GameScene"));
  }
  void TearDown() override {
    engine.reset();
    MobileAdsManager::Instance = nullptr;
    CrossPromoWindow::main = nullptr;
    PlayerPrefsKey::ResetRunTimeFields();
  }
  static pt::EngineConfig Config() {
    pt::EngineConfig c = pt::test::HeadlessConfig();
    c.assetsPath = pt::test::Fixture("menus");
    return c;
  }
  // The ads manager; `ready` says which network has a rewarded ad to give. Runs until loaded.
  MobileAdsManager& Ads(Ready ready = Ready::None) {
    pt::Engine& e = *engine;
    pt::ads::AdNetworksSettings settings;
    settings.primary.fillRate = ready == Ready::Primary ? 1 : 0;
    settings.video.fillRate = ready == Ready::Video ? 1 : 0;
    pt::Json raw = e.GetSettings().Raw();
    raw["ads"] = {{"videoGameId", "5012345"}};
    e.GetSettings().LoadFromJson(raw);
    e.SetService(std::make_unique<pt::ads::AdNetworks>(e, settings));
    auto* m = e.CreateObject("Ads")->AddComponent<MobileAdsManager>();
    m->BannerId = "banner-unit";
    m->InterstitalId = "interstitial-unit";
    m->RewardAdId = "rewarded-unit";
    return *m;
  }
  // A plain object standing for a button or panel, active at first.
  pt::GameObject* Obj(const std::string& name, pt::GameObject* parent = nullptr) {
    return engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  }
  static bool Shown(const pt::Handle<pt::GameObject>& o) { return o && o->ActiveSelf(); }
  pt::PrefsStore& Prefs() { return PlayerPrefsKey::Store(); }
  int Coins() { return PlayerPrefsKey::GetGameCoins(); }
  int DogState(int dog) { return Prefs().GetInt(PlayerPrefsKey::StateDogKey(dog), 0); }
  void Frames(int n) { engine->RunFrames(n); }
  std::string Scene() { return engine->Scenes().ActiveSceneName(); }

  std::optional<pt::Engine> engine;
  pt::test::LogCapture log;
};

}  // namespace menu_test
