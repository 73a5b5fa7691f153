/*
 * Forwards ad requests to the manager, looked up afresh on each call, so no pointer outlives it.
 * Queries answer false without one and commands do nothing, except ShowInterstitial, which still
 * has to change the scene. Nothing here removes a handler after the ad closes, so a
 * ShowPrimaryReward caller also needs Unsubscribe.
 */
#include "game/ui/AdsAccess.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/ads/MobileAdsManager.h"
#include "game/ui/RewardedVideoFlow.h"

namespace ads_access {
namespace {
MobileAdsManager* Manager() {
  return MobileAdsManager::Instance.Get();
}
}  // namespace

bool ReelRewardReady() {
  MobileAdsManager* m = Manager();
  return m && m->isReelRewardedAdReady();
}

bool PrimaryRewardReady() {
  MobileAdsManager* m = Manager();
  return m && m->IsRewardedAdReady();
}

bool AnyRewardReady() {
  return ReelRewardReady() || PrimaryRewardReady();
}

void ShowReelReward(RewardedVideoScreen& screen) {
  if (MobileAdsManager* m = Manager()) m->ShowReelRewardAds(&screen);
}

void ShowPrimaryReward(const AdsEventHandler& onClosed) {
  MobileAdsManager* m = Manager();
  if (!m) return;
  // Subscribed first, so a close event raised inside the show call still reaches the handler.
  m->RewardAdClosed += onClosed;
  m->ShowRewardedAd();
}

void Unsubscribe(const AdsEventHandler& onClosed) {
  if (MobileAdsManager* m = Manager()) m->RewardAdClosed -= onClosed;
}

bool RewardFinished() {
  MobileAdsManager* m = Manager();
  return m && m->IsRewardFinished;
}

void ReloadReelReward() {
  MobileAdsManager* m = Manager();
  if (!m) return;
  // Cleared before the load, so whatever the load writes to the flag is not overwritten here.
  m->_RewardAdReady = false;
  m->LoadReelRewardAd();
}

bool InterstitialReady() {
  MobileAdsManager* m = Manager();
  return m && m->IsInterstitialReady();
}

void ShowInterstitial(pt::Engine& engine, const std::string& nextScene) {
  if (MobileAdsManager* m = Manager())
    m->ShowInterstitialAds(nextScene);
  else if (!nextScene.empty())
    engine.Scenes().LoadScene(nextScene);
}

void ShowBottomBanner() {
  if (MobileAdsManager* m = Manager()) m->ShowBannerAds(pt::TextAnchor::LowerCenter);
}

void HideBanners() {
  if (MobileAdsManager* m = Manager()) m->HideBannerAds();
}

}  // namespace ads_access
