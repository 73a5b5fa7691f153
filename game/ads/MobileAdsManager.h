#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsEvent.h"
#include "packages/ad_networks/PrimaryNetwork.h"
#include "packages/ad_networks/ReelAds.h"

namespace pt::ads {
class AdNetworks;
}

// The one component through which every screen asks for adverts: the primary network's top
// and bottom banners, interstitial and rewarded ad, and the video network's skippable "video"
// and rewarded "rewardedVideo" placements. The first manager created survives every scene
// change as `Instance`; later copies remove themselves. Screens learn that a primary
// full-screen advert closed through `InterstitialClosed` and `RewardAdClosed`, raised from the
// first per-frame update after the close, never inside a network callback.
//
// No advert is requested or reported ready before the ads gate opens: `adsDelayTime` days after
// `today` (device-local time), checked afresh at every use.
class MobileAdsManager : public pt::Component,
                         public pt::ads::ReelAdsInitializationListener,
                         public pt::ads::ReelAdsLoadListener,
                         public pt::ads::ReelAdsShowListener {
 public:
  // A callback without arguments: the type of the close events' subscribers,
  // MobileAdsManager::EventHandler(this, &Screen::RewardAdClose).
  using EventHandler = AdsEventHandler;

  // The surviving manager; null until a scene brings one (callers test it before use).
  static inline pt::Handle<MobileAdsManager> Instance;

  std::shared_ptr<pt::ads::BannerView> bannerViewTop;
  std::shared_ptr<pt::ads::BannerView> bannerViewDown;
  std::shared_ptr<pt::ads::InterstitialAd> interstitial;
  std::shared_ptr<pt::ads::RewardedAd> rewardedAd;
  std::string BannerId;         // primary-network ad unit of both banners (set on the scene)
  std::string InterstitalId;    // ad unit of the interstitial (set on the scene)
  std::string RewardAdId;       // ad unit of the rewarded ad (set on the scene)
  AdsEvent InterstitialClosed;  // raised once per interstitial close
  AdsEvent RewardAdClosed;      // raised once per rewarded-ad close
  std::string NextSceneName;    // loaded when the current transition advert ends; "" stays
  float beforeTime = 0;         // game clock when the last interstitial request started
  bool IsInterstitialLoading = false;
  float beforeRewardAdTime = 0;  // game clock when the last rewarded-ad request started
  bool IsRewardAdLoading = false;
  bool IsRewardFinished = false;  // the last rewarded ad shown by ShowRewardedAd paid out
  std::string today = "03/18/2022 7:00:00 PM";
  int32_t adsDelayTime = 5;  // days after `today` before any advert
  bool showBannerTop = false;
  bool showBannerDown = false;
  bool IsInterstitialClosed = false;  // InterstitialClosed is still to be raised
  bool IsRewardAdClosed = false;      // RewardAdClosed is still to be raised
  std::string ReelAdsFinish;          // who started the current video show ("MobileAdsManager")
  std::string _reelAdUnitId = "video";
  std::string _reelRewardAdUnitId = "rewardedVideo";
  bool _DefaultAdReady = false;  // "video" loaded and not yet shown
  bool _RewardAdReady = false;   // "rewardedVideo" loaded and not yet shown

  static void Reflect(pt::TypeBuilder<MobileAdsManager>& t);

  void Awake() override;
  void Update() override;
  void DumpState(nlohmann::json& entry) const override;

  // --- Banners ---------------------------------------------------------------------------------
  // LowerCenter (7): the bottom banner; UpperCenter (1): the top banner; others: nothing. A
  // banner that does not exist yet is requested and shows at the next call after it loaded.
  void ShowBannerAds(pt::TextAnchor anchor);
  void HideBannerAds();
  void DestroyBanner();
  void RequestBannerTop();
  void RequestBannerDown();

  // --- Interstitial and transitions -------------------------------------------------------------
  void RequestInterstitial();
  bool IsInterstitialReady() const;
  // Shows one advert on the way to `nextScene` and loads it when the advert ends (at once when
  // nothing can be shown); "" stays on the current scene.
  void ShowInterstitialAds(const std::string& nextScene);
  bool isDefaultAdReady() const;
  void ShowDefaultVideo(const std::string& nextScene);

  // --- Rewarded ---------------------------------------------------------------------------------
  bool IsRewardedAdReady() const;
  void RequestRewardedAd();
  // Subscribe to RewardAdClosed first; read IsRewardFinished in the handler.
  void ShowRewardedAd();
  bool isReelRewardedAdReady() const;
  // The show callbacks go to `showListener`, which then clears _RewardAdReady and calls
  // LoadReelRewardAd.
  void ShowReelRewardAds(pt::ads::ReelAdsShowListener* showListener);
  void LoadReelAd();
  void LoadReelRewardAd();

  // --- What the networks call -------------------------------------------------------------------
  void HandleInitCompleteAction(pt::ads::InitializationStatus status);
  void HandleAdTopLoaded();
  void HandleAdDownLoaded();
  void InitReelAds();
  void OnInitializationComplete() override;
  void OnInitializationFailed(pt::ads::ReelAdsInitializationError error,
                              const std::string& message) override;
  void OnReelAdsAdLoaded(const std::string& placementId) override;
  void OnReelAdsFailedToLoad(const std::string& placementId, pt::ads::ReelAdsLoadError error,
                             const std::string& message) override;
  void OnReelAdsShowFailure(const std::string& placementId, pt::ads::ReelAdsShowError error,
                            const std::string& message) override;
  void OnReelAdsShowStart(const std::string& placementId) override;
  void OnReelAdsShowClick(const std::string& placementId) override;
  void OnReelAdsShowComplete(const std::string& placementId,
                             pt::ads::ReelAdsShowCompletionState completionState) override;
  void OnInterstitialClosed();
  void OnRewardAdClosed();

  // Whether the ads gate is open now.
  bool AdsGateOpen() const;

 private:
  pt::ads::AdNetworks& Networks() const;
  std::shared_ptr<pt::ads::BannerView> RequestBanner(pt::ads::AdPosition position,
                                                     void (MobileAdsManager::*onLoaded)());
  void HandleInterstitialClosed();
  void HandleInterstitialFailed(const pt::ads::AdError& error);
  void HandleRewardedClosed();
  void HandleRewardedFailed(const pt::ads::AdError& error);
  void LoadNextSceneAsync();
  // Registered forms for the input script: the show listener as a scene object.
  void ShowReelRewardAdsTo(pt::GameObject* listener);
  void ShowBannerAdsAt(int anchor) { ShowBannerAds(static_cast<pt::TextAnchor>(anchor)); }
  void HandleInitComplete() { HandleInitCompleteAction({}); }
  mutable bool reportedBadToday_ = false;
};
