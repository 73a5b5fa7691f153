/*
 * Keeps adverts loaded from two networks and shows them on request, either on their own or on the
 * way to another scene. Awake keeps one manager, starts both networks and lets their start-up
 * callbacks request the first adverts. Callbacks from the primary network store ads and set flags;
 * Update turns the two close flags into events, and the transition handlers subscribed there load
 * the scene held in NextSceneName. The video network reports to the manager itself, and
 * OnReelAdsShowComplete loads the scene directly. Banner requests and the readiness checks ask
 * AdsGateOpen first, and a used full-screen ad is followed by a request for its replacement.
 */
#include "game/ads/MobileAdsManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "packages/ad_networks/AdNetworks.h"
#include "packages/ad_networks/VideoNetwork.h"

// Adverts are not copied with their manager; the dump shows what is held.
template <class Ad>
struct pt::FieldTraits<std::shared_ptr<Ad>,
                       std::enable_if_t<std::is_base_of_v<pt::ads::FullScreenAd, Ad> ||
                                        std::is_same_v<Ad, pt::ads::BannerView>>> {
  // Ignores the JSON and reports success, so a dumped ad entry does not make loading fail and the
  // pointer simply ends up empty.
  static bool Read(const Json&, std::shared_ptr<Ad>& out, LoadContext&, std::string&) {
    out.reset();
    return true;
  }
  static Json Write(const std::shared_ptr<Ad>& ad, DumpContext&) {
    if (!ad) return nullptr;
    // The branch for the other type is discarded at compile time, so a banner needs no CanShowAd
    // and a full-screen ad needs no Loaded or Visible.
    if constexpr (std::is_same_v<Ad, pt::ads::BannerView>)
      return {{"adUnitId", ad->AdUnitId()}, {"loaded", ad->Loaded()}, {"visible", ad->Visible()}};
    else
      return {{"adUnitId", ad->AdUnitId()}, {"canShow", ad->CanShowAd()}};
  }
};

PT_REGISTER_COMPONENT(MobileAdsManager);

namespace {

// The primary network asks for these when the app is meant for children.
constexpr const char* kChildDirectedApp = "com.brambleway.quillon";
// A request that never answers holds back the next of its kind this long (game clock).
constexpr float kStaleRequest = 600;

// A loaded full-screen ad tells the manager when it is closed or fails to show, as long as the
// manager is still there.
template <class Ad>
void ListenFullScreen(Ad& ad, pt::Handle<MobileAdsManager> self, void (MobileAdsManager::*closed)(),
                      void (MobileAdsManager::*failed)(const pt::ads::AdError&)) {
  // The handle and the member pointer are captured by value because the listener runs long after
  // this call has returned. Each newly loaded ad gets its own pair of listeners.
  ad.OnAdFullScreenContentClosed.AddListener([self, closed] {
    if (self) (self.Get()->*closed)();
  });
  ad.OnAdFullScreenContentFailed.AddListener([self, failed](pt::ads::AdError e) {
    if (self) (self.Get()->*failed)(e);
  });
}

// Releases an ad that is about to be replaced by a new request.
template <class Ad>
void DestroyAd(std::shared_ptr<Ad>& ad) {
  if (!ad) return;
  // Destroy has to come before reset: afterwards the pointer is gone, and dropping one shared
  // reference need not end the ad if something else still holds it.
  ad->Destroy();
  ad.reset();
}
// A tick is 100 nanoseconds, so a day is 86,400 x 10,000,000 = 864,000,000,000 ticks. That does
// not fit in 32 bits, hence the LL suffixes.
constexpr int64_t kTicksPerDay = 86400LL * 10'000'000LL;

// A double as the shortest text that reads back the same ("10", "2.5").
std::string DecimalText(double value) {
  // The shortest form of a double takes at most 24 characters, so 64 are enough and the error code
  // needs no check. to_chars writes no terminating zero; the length comes from result.ptr.
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace

void MobileAdsManager::Reflect(pt::TypeBuilder<MobileAdsManager>& t) {
  // The strings are the names under which fields and methods are reached from outside the code, so
  // they must stay the same when a member is renamed. Three of them lead to wrappers with simpler
  // arguments: ShowBannerAds takes an int, ShowReelRewardAds takes a scene object, and
  // HandleInitCompleteAction takes nothing and passes an empty status.
  t.ReadOnly("Instance",
             [](const MobileAdsManager&, pt::DumpContext& ctx) -> pt::Json {
               return Instance ? ctx.ObjectRef(&Instance->GetGameObject()) : pt::Json();
             })
      .Field("bannerViewTop", &MobileAdsManager::bannerViewTop)
      .Field("bannerViewDown", &MobileAdsManager::bannerViewDown)
      .Field("interstitial", &MobileAdsManager::interstitial)
      .Field("rewardedAd", &MobileAdsManager::rewardedAd)
      .Field("BannerId", &MobileAdsManager::BannerId)
      .Field("InterstitalId", &MobileAdsManager::InterstitalId)
      .Field("RewardAdId", &MobileAdsManager::RewardAdId)
      .Field("InterstitialClosed", &MobileAdsManager::InterstitialClosed)
      .Field("RewardAdClosed", &MobileAdsManager::RewardAdClosed)
      .Field("NextSceneName", &MobileAdsManager::NextSceneName)
      .Field("beforeTime", &MobileAdsManager::beforeTime)
      .Field("IsInterstitialLoading", &MobileAdsManager::IsInterstitialLoading)
      .Field("beforeRewardAdTime", &MobileAdsManager::beforeRewardAdTime)
      .Field("IsRewardAdLoading", &MobileAdsManager::IsRewardAdLoading)
      .Field("IsRewardFinished", &MobileAdsManager::IsRewardFinished)
      .Field("today", &MobileAdsManager::today)
      .Field("adsDelayTime", &MobileAdsManager::adsDelayTime)
      .Field("showBannerTop", &MobileAdsManager::showBannerTop)
      .Field("showBannerDown", &MobileAdsManager::showBannerDown)
      .Field("IsInterstitialClosed", &MobileAdsManager::IsInterstitialClosed)
      .Field("IsRewardAdClosed", &MobileAdsManager::IsRewardAdClosed)
      .Field("ReelAdsFinish", &MobileAdsManager::ReelAdsFinish)
      .Field("_reelAdUnitId", &MobileAdsManager::_reelAdUnitId)
      .Field("_reelRewardAdUnitId", &MobileAdsManager::_reelRewardAdUnitId)
      .Field("_DefaultAdReady", &MobileAdsManager::_DefaultAdReady)
      .Field("_RewardAdReady", &MobileAdsManager::_RewardAdReady)
      .Method("ShowBannerAds", &MobileAdsManager::ShowBannerAdsAt)
      .Method("HideBannerAds", &MobileAdsManager::HideBannerAds)
      .Method("DestroyBanner", &MobileAdsManager::DestroyBanner)
      .Method("RequestBannerTop", &MobileAdsManager::RequestBannerTop)
      .Method("RequestBannerDown", &MobileAdsManager::RequestBannerDown)
      .Method("RequestInterstitial", &MobileAdsManager::RequestInterstitial)
      .Method("ShowInterstitialAds", &MobileAdsManager::ShowInterstitialAds)
      .Method("ShowDefaultVideo", &MobileAdsManager::ShowDefaultVideo)
      .Method("RequestRewardedAd", &MobileAdsManager::RequestRewardedAd)
      .Method("ShowRewardedAd", &MobileAdsManager::ShowRewardedAd)
      .Method("ShowReelRewardAds", &MobileAdsManager::ShowReelRewardAdsTo)
      .Method("LoadReelAd", &MobileAdsManager::LoadReelAd)
      .Method("LoadReelRewardAd", &MobileAdsManager::LoadReelRewardAd)
      .Method("HandleInitCompleteAction", &MobileAdsManager::HandleInitComplete)
      .Method("HandleAdTopLoaded", &MobileAdsManager::HandleAdTopLoaded)
      .Method("HandleAdDownLoaded", &MobileAdsManager::HandleAdDownLoaded)
      .Method("InitReelAds", &MobileAdsManager::InitReelAds)
      .Method("OnInitializationComplete", &MobileAdsManager::OnInitializationComplete)
      .Method("OnReelAdsAdLoaded", &MobileAdsManager::OnReelAdsAdLoaded)
      .Method("OnReelAdsShowStart", &MobileAdsManager::OnReelAdsShowStart)
      .Method("OnReelAdsShowClick", &MobileAdsManager::OnReelAdsShowClick)
      .Method("OnInterstitialClosed", &MobileAdsManager::OnInterstitialClosed)
      .Method("OnRewardAdClosed", &MobileAdsManager::OnRewardAdClosed);
}

pt::ads::AdNetworks& MobileAdsManager::Networks() const {
  return pt::ads::AdNetworks::Of(GetEngine());
}

// --- Set-up and per frame ------------------------------------------------------------------------

void MobileAdsManager::Awake() {
  pt::Engine& engine = GetEngine();
  // The search counts this component too, so a result above one means another manager exists. The
  // copy leaves before it touches Instance or a network, which keeps start-up from running twice.
  if (engine.FindObjectsOfType<MobileAdsManager>(true).size() > 1) {
    engine.Destroy(&GetGameObject());
    return;
  }
  GetGameObject().DontDestroyOnLoad();
  Instance = this;

  pt::ads::PrimaryNetwork& primary = Networks().Primary();
  // Ad events are asked for on the main thread because their handlers change the manager's fields
  // and banners without any locking.
  primary.SetRaiseAdEventsOnMainThread(true);
  pt::ads::RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment =
      engine.GetSettings().ApplicationIdentifier() == kChildDirectedApp;
  // The child-directed setting is passed on before Initialize, so it is in place before the first
  // ad request, which waits for the initialization callback.
  primary.SetRequestConfiguration(configuration);
  pt::Handle<MobileAdsManager> self(this);
  primary.Initialize([self](pt::ads::InitializationStatus status) {
    if (self) self->HandleInitCompleteAction(status);
  });
  // The video network starts without waiting for the primary one; neither depends on the other's
  // success.
  InitReelAds();
}

void MobileAdsManager::InitReelAds() {
  pt::ads::VideoNetwork& video = Networks().Video();
  video.SetMetaData("privacy", "mode", "app");
  // A missing "ads" section reads as an empty object. If the section is not an object, or
  // videoGameId is missing or not a string, gameId stays empty and Initialize is still called.
  const auto& ads = GetEngine().GetSettings().Raw().value("ads", pt::Json::object());
  std::string gameId;
  if (ads.is_object() && ads.contains("videoGameId") && ads["videoGameId"].is_string())
    gameId = ads["videoGameId"];
  video.Initialize(gameId, false, this);
}

void MobileAdsManager::Update() {
  // Each flag is cleared before its event is raised, so a close that happens inside a handler sets
  // it again and is raised on the next update. A close with no subscriber is dropped, not saved
  // for one that subscribes later; that is why callers subscribe before they show an ad.
  if (IsInterstitialClosed) {
    IsInterstitialClosed = false;
    if (InterstitialClosed.HasSubscribers()) InterstitialClosed.Invoke();
  }
  if (IsRewardAdClosed) {
    IsRewardAdClosed = false;
    if (RewardAdClosed.HasSubscribers()) RewardAdClosed.Invoke();
  }
}

void MobileAdsManager::DumpState(nlohmann::json& entry) const {
  // These are the answers of the readiness checks at the moment of the dump, with the gate
  // included, so a loaded ad still reads false while the gate is closed.
  entry["ready"] = {{"interstitial", IsInterstitialReady()},
                    {"rewarded", IsRewardedAdReady()},
                    {"video", isDefaultAdReady()},
                    {"rewardedVideo", isReelRewardedAdReady()}};
}

bool MobileAdsManager::AdsGateOpen() const {
  pt::DateTime reference;
  // A date that cannot be parsed keeps the gate closed. The error is logged once per manager,
  // since this check runs on every use; the marker is mutable because the method is const.
  if (!pt::DateTime::ParseText(today, reference)) {
    if (!reportedBadToday_)
      pt::Log::Error("MobileAdsManager: today '" + today +
                     "' is not a date like \"03/18/2022 7:00:00 PM\"; no adverts");
    reportedBadToday_ = true;
    return false;
  }
  // With adsDelayTime 5 the gate opens 5 x 864,000,000,000 = 4,320,000,000,000 ticks after the
  // reference. The comparison includes the exact opening tick, and a delay of 0 opens it at the
  // reference itself.
  int64_t opens = reference.Ticks() + static_cast<int64_t>(adsDelayTime) * kTicksPerDay;
  return GetEngine().Now().Ticks() >= opens;
}

void MobileAdsManager::HandleInitCompleteAction(pt::ads::InitializationStatus) {
  // The status is not examined: the first requests go out whatever it says. They are queued for
  // the main thread, and the manager may be destroyed before they run, so the handle is tested
  // again inside even though the callback in Awake has already tested it.
  pt::Handle<MobileAdsManager> self(this);
  Networks().Primary().RunOnMainThread([self] {
    if (!self) return;
    self->RequestBannerTop();
    self->RequestBannerDown();
    self->RequestInterstitial();
    self->RequestRewardedAd();
  });
}

// --- Banners -------------------------------------------------------------------------------------

std::shared_ptr<pt::ads::BannerView> MobileAdsManager::RequestBanner(
    pt::ads::AdPosition position, void (MobileAdsManager::*onLoaded)()) {
  // Builds either banner; the position and the loaded handler are all that differ. The width is
  // the full width and the network picks the height for the current orientation, so a banner
  // requested after a rotation can differ in size.
  pt::ads::PrimaryNetwork& primary = Networks().Primary();
  pt::ads::AdSize size =
      primary.CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(pt::ads::AdSize::kFullWidth);
  auto banner = primary.CreateBannerView(BannerId, size, position);
  pt::Handle<MobileAdsManager> self(this);
  // The listener is attached before LoadAd so that the loaded event cannot be missed.
  banner->OnBannerAdLoaded.AddListener([self, onLoaded] {
    if (self) (self.Get()->*onLoaded)();
  });
  banner->LoadAd(pt::ads::AdRequest{});
  return banner;
}

void MobileAdsManager::RequestBannerTop() {
  // The gate is tested before the old banner is destroyed, so a request made while it is closed
  // leaves an existing banner alone.
  if (!AdsGateOpen()) return;
  if (bannerViewTop) bannerViewTop->Destroy();
  bannerViewTop = RequestBanner(pt::ads::AdPosition::Top, &MobileAdsManager::HandleAdTopLoaded);
}

void MobileAdsManager::RequestBannerDown() {
  if (!AdsGateOpen()) return;
  if (bannerViewDown) bannerViewDown->Destroy();
  bannerViewDown =
      RequestBanner(pt::ads::AdPosition::Bottom, &MobileAdsManager::HandleAdDownLoaded);
}

void MobileAdsManager::HandleAdTopLoaded() {
  // Applies the wish held in showBannerTop at the moment the load ends: a banner hidden while it
  // was loading stays hidden, and with the default of false a first banner loads unseen. The
  // pointer can be null when DestroyBanner ran in the meantime.
  if (!bannerViewTop) return;
  if (showBannerTop)
    bannerViewTop->Show();
  else
    bannerViewTop->Hide();
}

void MobileAdsManager::HandleAdDownLoaded() {
  if (!bannerViewDown) return;
  if (showBannerDown)
    bannerViewDown->Show();
  else
    bannerViewDown->Hide();
}

void MobileAdsManager::ShowBannerAds(pt::TextAnchor anchor) {
  if (anchor == pt::TextAnchor::LowerCenter) {
    if (!bannerViewDown) {
      // The flag is left as it was. If it is false, HandleAdDownLoaded hides the new banner when
      // it arrives, and a later call here is what shows it.
      RequestBannerDown();
      return;
    }
    // The flag is set as well as calling Show because the banner may still be loading; its loaded
    // handler then shows it rather than hiding it.
    showBannerDown = true;
    bannerViewDown->Show();
  } else if (anchor == pt::TextAnchor::UpperCenter) {
    if (!bannerViewTop) {
      RequestBannerTop();
      return;
    }
    showBannerTop = true;
    bannerViewTop->Show();
  }
}

void MobileAdsManager::HideBannerAds() {
  // Clearing the flags covers banners that are still loading, which the Hide calls alone would not
  // settle. The views are kept, so ShowBannerAds can bring them back without a new request.
  showBannerTop = false;
  showBannerDown = false;
  if (bannerViewTop) bannerViewTop->Hide();
  if (bannerViewDown) bannerViewDown->Hide();
}

void MobileAdsManager::DestroyBanner() {
  // Unlike HideBannerAds this gives up the views, so the next ShowBannerAds has to request a
  // banner again. The flags are cleared so that the new one does not appear by itself.
  showBannerTop = false;
  showBannerDown = false;
  if (bannerViewTop) bannerViewTop->Destroy();
  if (bannerViewDown) bannerViewDown->Destroy();
  bannerViewTop.reset();
  bannerViewDown.reset();
}

// --- Interstitial and transitions ----------------------------------------------------------------

void MobileAdsManager::RequestInterstitial() {
  float now = GetEngine().GetTime().TimeF();
  // One request runs at a time. With a request started at 100 on the game clock, a call at 699 is
  // dropped, while a call at 700 gives up waiting and starts a new one.
  if (IsInterstitialLoading) {
    if (now - beforeTime < kStaleRequest) return;
    IsInterstitialLoading = false;
  }
  IsInterstitialLoading = true;
  beforeTime = now;
  // The old ad is released before the answer is known, so nothing is ready to show until the new
  // load succeeds.
  DestroyAd(interstitial);
  pt::Handle<MobileAdsManager> self(this);
  Networks().Primary().LoadInterstitialAd(
      InterstitalId, pt::ads::AdRequest{},
      [self](std::shared_ptr<pt::ads::InterstitialAd> ad, std::optional<pt::ads::AdError> error) {
        if (!self) return;
        // The loading mark is cleared on success and failure alike, or a failed load would hold
        // back the next request until it went stale. A failure leaves no interstitial and is not
        // retried here; the next call to RequestInterstitial does that.
        self->IsInterstitialLoading = false;
        if (error || !ad) return;
        self->interstitial = ad;
        ListenFullScreen(*ad, self, &MobileAdsManager::HandleInterstitialClosed,
                         &MobileAdsManager::HandleInterstitialFailed);
      });
}

void MobileAdsManager::HandleInterstitialClosed() {
  // The replacement is requested at once so that it can load before the next transition. The close
  // is only flagged; Update raises the event, even if the request was dropped because another is
  // under way.
  RequestInterstitial();
  IsInterstitialClosed = true;
}

// An interstitial that cannot show counts as closed: the transition behind it goes on.
void MobileAdsManager::HandleInterstitialFailed(const pt::ads::AdError& error) {
  pt::Log::Info("Interstitial failed to show: " + error.GetMessage());
  RequestInterstitial();
  IsInterstitialClosed = true;
}

bool MobileAdsManager::IsInterstitialReady() const {
  return AdsGateOpen() && interstitial && interstitial->CanShowAd();
}

void MobileAdsManager::ShowInterstitialAds(const std::string& nextScene) {
  NextSceneName = nextScene;
  if (AdsGateOpen()) {
    // A draw of 0 puts the video first if it is ready. Otherwise the order is interstitial, video,
    // rewarded ad, and the first one ready is shown. For example, a draw of 0 with no video loaded
    // goes on to the interstitial.
    int draw = GetEngine().GetRandom().Range(0, 2);
    if (draw == 0 && isDefaultAdReady()) {
      ShowDefaultVideo(nextScene);
      return;
    }
    if (IsInterstitialReady()) {
      // Subscribed before Show so that the close finds its handler. OnInterstitialClosed removes
      // the subscription again, so one transition leaves nothing behind.
      InterstitialClosed += EventHandler(this, &MobileAdsManager::OnInterstitialClosed);
      interstitial->Show();
      return;
    }
    if (isDefaultAdReady()) {
      // The interstitial has just proved not ready, so a new one is requested for a later
      // transition while the video plays; if one is already loading, the call does nothing.
      RequestInterstitial();
      ShowDefaultVideo(nextScene);
      return;
    }
    if (IsRewardedAdReady()) {
      RewardAdClosed += EventHandler(this, &MobileAdsManager::OnRewardAdClosed);
      ShowRewardedAd();
      return;
    }
    RequestInterstitial();
  }
  // Reached with the gate closed or with nothing to show: the player moves on without waiting.
  LoadNextSceneAsync();
}

void MobileAdsManager::LoadNextSceneAsync() {
  if (!NextSceneName.empty()) GetEngine().Scenes().LoadSceneAsync(NextSceneName);
}

void MobileAdsManager::OnInterstitialClosed() {
  // Unsubscribes first, since otherwise later interstitials, whoever showed them, would load this
  // scene again.
  InterstitialClosed -= EventHandler(this, &MobileAdsManager::OnInterstitialClosed);
  LoadNextSceneAsync();
}

void MobileAdsManager::OnRewardAdClosed() {
  RewardAdClosed -= EventHandler(this, &MobileAdsManager::OnRewardAdClosed);
  LoadNextSceneAsync();
}

bool MobileAdsManager::isDefaultAdReady() const {
  return AdsGateOpen() && _DefaultAdReady;
}

void MobileAdsManager::ShowDefaultVideo(const std::string& nextScene) {
  NextSceneName = nextScene;
  // This tests only the loaded flag, not the gate; ShowInterstitialAds asks isDefaultAdReady
  // before it calls. Without a video the scene is loaded straight away.
  if (!_DefaultAdReady) {
    if (!nextScene.empty()) GetEngine().Scenes().LoadScene(nextScene);
    return;
  }
  // Marks the show as a transition of this manager. OnReelAdsShowComplete loads the next scene
  // only when it finds this mark.
  ReelAdsFinish = "MobileAdsManager";
  Networks().Video().Show(_reelAdUnitId, this);
}

// --- Rewarded ------------------------------------------------------------------------------------

bool MobileAdsManager::IsRewardedAdReady() const {
  return AdsGateOpen() && rewardedAd && rewardedAd->CanShowAd();
}

void MobileAdsManager::RequestRewardedAd() {
  float now = GetEngine().GetTime().TimeF();
  // Works like RequestInterstitial, with its own flag and start time, so the two kinds of ad never
  // hold each other back.
  if (IsRewardAdLoading) {
    if (now - beforeRewardAdTime < kStaleRequest) {
      pt::Log::Info("RewardedAd Is Loading");
      return;
    }
    IsRewardAdLoading = false;
  }
  pt::Log::Info("RequestRewardedAd");
  IsRewardAdLoading = true;
  beforeRewardAdTime = now;
  DestroyAd(rewardedAd);
  pt::Handle<MobileAdsManager> self(this);
  Networks().Primary().LoadRewardedAd(
      RewardAdId, pt::ads::AdRequest{},
      [self](std::shared_ptr<pt::ads::RewardedAd> ad, std::optional<pt::ads::AdError> error) {
        if (!self) return;
        self->IsRewardAdLoading = false;
        if (error) {
          pt::Log::Info("Rewarded ad failed to load with error: " + error->GetMessage());
          return;
        }
        if (!ad) {
          pt::Log::Info("Rewarded ad failed to load.");
          return;
        }
        self->rewardedAd = ad;
        ListenFullScreen(*ad, self, &MobileAdsManager::HandleRewardedClosed,
                         &MobileAdsManager::HandleRewardedFailed);
      });
}

void MobileAdsManager::ShowRewardedAd() {
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    pt::Log::Info("Rewarded ad is not ready yet");
    return;
  }
  // Reset before the show so that a reward from an earlier ad cannot be taken for this one. The
  // reward callback sets it, and a close without a reward leaves it false.
  IsRewardFinished = false;
  pt::Handle<MobileAdsManager> self(this);
  rewardedAd->Show([self](pt::ads::Reward reward) {
    if (!self) return;
    pt::Log::Info("Rewarded interstitial granded a reward: " + DecimalText(reward.Amount));
    self->IsRewardFinished = true;
  });
}

void MobileAdsManager::HandleRewardedClosed() {
  pt::Log::Info("Rewarded ad closed.");
  // The new request does not touch IsRewardFinished, so subscribers told by the next Update can
  // still read whether the closed ad paid.
  RequestRewardedAd();
  IsRewardAdClosed = true;
}

// A rewarded ad that cannot show counts as closed without a reward, so its subscriber is
// told (and unsubscribes) instead of waiting for a later ad to pay it.
void MobileAdsManager::HandleRewardedFailed(const pt::ads::AdError& error) {
  pt::Log::Info("Rewarded ad failed to show: " + error.GetMessage());
  IsRewardFinished = false;
  RequestRewardedAd();
  IsRewardAdClosed = true;
}

bool MobileAdsManager::isReelRewardedAdReady() const {
  return AdsGateOpen() && _RewardAdReady;
}

void MobileAdsManager::ShowReelRewardAds(pt::ads::ReelAdsShowListener* showListener) {
  Networks().Video().Show(_reelRewardAdUnitId, showListener);
}

void MobileAdsManager::ShowReelRewardAdsTo(pt::GameObject* listener) {
  // Picks the first live component on the object that can listen to shows. A null object or one
  // without such a component logs an error and shows nothing.
  if (listener)
    for (const auto& c : listener->Components())
      if (auto* l = dynamic_cast<pt::ads::ReelAdsShowListener*>(c.get()); l && c->IsAlive())
        return ShowReelRewardAds(l);
  pt::Log::Error("MobileAdsManager.ShowReelRewardAds: no show listener on that object");
}

void MobileAdsManager::LoadReelAd() {
  Networks().Video().Load(_reelAdUnitId, this);
}

void MobileAdsManager::LoadReelRewardAd() {
  Networks().Video().Load(_reelRewardAdUnitId, this);
}

// --- Video network callbacks ---------------------------------------------------------------------

void MobileAdsManager::OnInitializationComplete() {
  // Starts the first load of both placements; the ready flags are set when OnReelAdsAdLoaded
  // answers.
  LoadReelAd();
  LoadReelRewardAd();
}

void MobileAdsManager::OnInitializationFailed(pt::ads::ReelAdsInitializationError error,
                                              const std::string& message) {
  pt::Log::Info(std::string("Reel Ads Initialization Failed: ") + pt::ads::ToString(error) + " - " +
                message);
}

void MobileAdsManager::OnReelAdsAdLoaded(const std::string& placementId) {
  // The placement id tells which flag to set; an id that matches neither is ignored.
  if (placementId == _reelAdUnitId)
    _DefaultAdReady = true;
  else if (placementId == _reelRewardAdUnitId)
    _RewardAdReady = true;
}

void MobileAdsManager::OnReelAdsFailedToLoad(const std::string& placementId,
                                             pt::ads::ReelAdsLoadError error,
                                             const std::string& message) {
  // Only logs: the ready flag keeps its value and no new load is started from here.
  pt::Log::Info("Error loading Ad Unit: " + placementId + " - " + pt::ads::ToString(error) + " - " +
                message);
}

void MobileAdsManager::OnReelAdsShowFailure(const std::string& placementId,
                                            pt::ads::ReelAdsShowError error,
                                            const std::string& message) {
  pt::Log::Info("Error showing Ad Unit " + placementId + ": " + pt::ads::ToString(error) + " - " +
                message);
  // The placement that failed is no longer counted as loaded, and a fresh load is started for it.
  if (placementId == _reelAdUnitId) {
    _DefaultAdReady = false;
    LoadReelAd();
  } else if (placementId == _reelRewardAdUnitId) {
    _RewardAdReady = false;
    LoadReelRewardAd();
  }
}

void MobileAdsManager::OnReelAdsShowStart(const std::string&) {}

void MobileAdsManager::OnReelAdsShowClick(const std::string&) {}

void MobileAdsManager::OnReelAdsShowComplete(const std::string& placementId,
                                             pt::ads::ReelAdsShowCompletionState) {
  if (placementId == _reelAdUnitId) {
    // The flag is cleared before the load starts: if the answer came during the call, clearing it
    // afterwards would wipe out the new ready state.
    _DefaultAdReady = false;
    LoadReelAd();
  } else if (placementId == _reelRewardAdUnitId) {
    _RewardAdReady = false;
    LoadReelRewardAd();
  }
  // The completion state is not looked at, so a skipped video leads on to the scene just like one
  // watched to the end. The mark is cleared afterwards so that a later video started by someone
  // else does not change scenes.
  if (ReelAdsFinish == "MobileAdsManager" && !NextSceneName.empty())
    GetEngine().Scenes().LoadScene(NextSceneName);
  ReelAdsFinish = "";
}
