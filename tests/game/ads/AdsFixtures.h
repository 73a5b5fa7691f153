#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/ads/MobileAdsManager.h"
#include "packages/ad_networks/AdNetworks.h"
#include "packages/ad_networks/VideoNetwork.h"
#include "tests/support/TestSupport.h"

namespace ads_test {

// A screen that wants a rewarded ad of the primary network, as the menus and the HUD do.
class RewardScreen : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<RewardScreen>&) {}
  int paid = 0, closes = 0;
  void Watch() {
    MobileAdsManager::Instance->RewardAdClosed +=
        MobileAdsManager::EventHandler(this, &RewardScreen::RewardAdClose);
    MobileAdsManager::Instance->ShowRewardedAd();
  }
  void RewardAdClose() {
    MobileAdsManager::Instance->RewardAdClosed -=
        MobileAdsManager::EventHandler(this, &RewardScreen::RewardAdClose);
    ++closes;
    if (MobileAdsManager::Instance->IsRewardFinished) ++paid;
  }
};

// A headless engine on the test scenes "Alpha" and "Beta", with a manager made in code (the
// way a scene's creation hook would) once the networks behave as the test says.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override { MobileAdsManager::Instance = nullptr; }
  void TearDown() override { MobileAdsManager::Instance = nullptr; }

  static pt::EngineConfig Config(uint64_t seed = 1) {
    pt::EngineConfig config = pt::test::HeadlessConfig();
    config.assetsPath = pt::test::Fixture("assets");
    config.seed = seed;
    return config;
  }
  // The networks, the build's ids, then the manager.
  MobileAdsManager& Start(pt::ads::AdNetworksSettings settings = {},
                          const std::string& identifier = "com.pawtown.test") {
    pt::Json raw = engine.GetSettings().Raw();
    raw["ads"] = {{"videoGameId", "5012345"}};
    raw["applicationIdentifier"] = identifier;
    engine.GetSettings().LoadFromJson(raw);
    engine.SetService(std::make_unique<pt::ads::AdNetworks>(engine, settings));
    EXPECT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
    auto* m = engine.CreateObject("Ads")->AddComponent<MobileAdsManager>();
    m->BannerId = "banner-unit";
    m->InterstitalId = "interstitial-unit";
    m->RewardAdId = "rewarded-unit";
    return *m;
  }
  // Until everything of the default behaviour has loaded (1.5 s).
  void UntilLoaded() { engine.RunFrames(50); }

  pt::ads::AdNetworks& Networks() { return pt::ads::AdNetworks::Of(engine); }
  nlohmann::json Dump() { return Networks().Dump(); }
  std::string Showing() {
    const auto* s = Networks().Showing();
    return s ? s->name : "";
  }
  bool Press(const std::string& button) {
    pt::GameObject* root = engine.FindObject("AdNetworks");
    pt::Transform* t = root ? root->GetTransform().Find("FullScreen/" + button) : nullptr;
    if (!t || !t->GetGameObject().ActiveInHierarchy()) return false;
    t->GetGameObject().GetComponent<pt::Button>()->Press();
    return true;
  }
  // Runs until the advert offers its way out (Close, else Skip... only Close here), presses it.
  void CloseWhenOffered() {
    for (int i = 0; i < 400 && !Press("Close"); ++i) engine.Frame();
  }
  std::string Scene() { return engine.Scenes().ActiveSceneName(); }

  // A fresh engine in the same place, for tables of whole runs.
  void Reset(uint64_t seed = 1) {
    MobileAdsManager::Instance = nullptr;
    slot_.reset();
    slot_.emplace(Config(seed));
    log.Clear();
  }

  pt::test::LogCapture log;

 private:
  std::optional<pt::Engine> slot_{std::in_place, Config()};

 protected:
  pt::Engine& engine = *slot_;
};

}  // namespace ads_test
