#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "packages/ad_networks/AdBehaviour.h"

namespace pt::ads {

class AdNetworks;
class PrimaryNetwork;

// Every ad request is a new, empty one.
struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
  int GetCode() const { return code; }
  const std::string& GetMessage() const { return message; }
};
using LoadAdError = AdError;

struct Reward {
  std::string Type = "coins";
  double Amount = 10.0;
};

struct InitializationStatus {
  bool started = true;  // false when the network could not start (loads then fail)
};

struct RequestConfiguration {
  bool tagForChildDirectedTreatment = false;
};

enum class AdPosition { Top = 0, Bottom = 1 };

// A banner's size in density-independent points (dp = px × 160 / DPI).
struct AdSize {
  static constexpr int kFullWidth = -1;
  int width = 320, height = 50;
};

// A full-screen advert that has loaded: shown once, and only until it expires.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  enum class Kind { Interstitial, Rewarded };
  virtual ~FullScreenAd() = default;

  Kind GetKind() const { return kind_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  // Not shown yet, not expired, not destroyed, and the network is still there.
  bool CanShowAd() const;
  // Releases the advert: it cannot show, and raises nothing more.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<AdError> OnAdFullScreenContentFailed;
  Event<> OnAdClicked;

 protected:
  FullScreenAd(PrimaryNetwork& network, Kind kind, std::string adUnitId);
  void ShowWith(std::function<void(Reward)> onReward);

 private:
  friend class PrimaryNetwork;
  PrimaryNetwork* network_;
  Kind kind_;
  std::string adUnitId_;
  double loadedAt_ = 0;
  bool shown_ = false, destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(PrimaryNetwork& network, std::string adUnitId)
      : FullScreenAd(network, Kind::Interstitial, std::move(adUnitId)) {}
  void Show() { ShowWith(nullptr); }
};

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(PrimaryNetwork& network, std::string adUnitId)
      : FullScreenAd(network, Kind::Rewarded, std::move(adUnitId)) {}
  // `onUserEarnedReward` is called when the player has watched it to the end, before the
  // closed event.
  void Show(std::function<void(Reward)> onUserEarnedReward) {
    ShowWith(std::move(onUserEarnedReward));
  }
  Reward GetRewardItem() const { return {}; }
};

// A banner strip at the top or bottom of the screen. It appears when it has loaded, unless
// hidden; Show and Hide only change whether it may be seen.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(PrimaryNetwork& network, std::string adUnitId, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request);
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  void Destroy();
  // The strip's size in screen pixels.
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;

  const std::string& AdUnitId() const { return adUnitId_; }
  AdPosition Position() const { return position_; }
  AdSize Size() const { return size_; }
  bool Loaded() const { return loaded_; }
  bool Destroyed() const { return destroyed_; }
  // On the screen: loaded, shown, not destroyed.
  bool Visible() const { return loaded_ && shown_ && !destroyed_ && network_; }

  Event<> OnBannerAdLoaded;
  Event<AdError> OnBannerAdLoadFailed;
  Event<> OnAdClicked;

 private:
  friend class PrimaryNetwork;
  PrimaryNetwork* network_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false, shown_ = true, destroyed_ = false;
};

// The primary ad network: banners, interstitials and rewarded ads by ad unit id.
class PrimaryNetwork {
 public:
  using InterstitialLoaded =
      std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
  using RewardedLoaded =
      std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;

  PrimaryNetwork(AdNetworks& owner, AdBehaviour behaviour);
  ~PrimaryNetwork();
  PrimaryNetwork(const PrimaryNetwork&) = delete;
  PrimaryNetwork& operator=(const PrimaryNetwork&) = delete;

  // What the game asks of the network itself. Events always arrive on the main thread here;
  // the flag is kept as the game set it.
  void SetRaiseAdEventsOnMainThread(bool value) { mainThreadEvents_ = value; }
  void SetRequestConfiguration(const RequestConfiguration& configuration);
  // Completes `initDelay` after the first call; later calls complete at once (next frame).
  void Initialize(std::function<void(InitializationStatus)> onComplete);
  bool Initialized() const { return initialized_; }
  // Runs `action` on the main thread at the next frame.
  void RunOnMainThread(std::function<void()> action);

  // The anchored adaptive size for the screen's current orientation: `widthDp` wide (or the
  // full screen width), 15% of the screen height tall within 50 to 90 dp.
  AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position);
  // The completion gets the advert, or an error with a message (an empty ad unit id, no fill,
  // a failed load). A load made before initialisation waits for it.
  void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                          InterstitialLoaded onLoaded);
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      RewardedLoaded onLoaded);

  AdBehaviour& Behaviour() { return behaviour_; }
  AdNetworks& Owner() { return owner_; }
  // The banner drawn at that edge (the newest visible one), or null.
  std::shared_ptr<BannerView> VisibleBanner(AdPosition position) const;
  float PixelsPerDp() const;
  nlohmann::json Dump() const;

 private:
  friend class FullScreenAd;
  friend class BannerView;
  void WhenStarted(std::function<void()> fn);
  // Answers a load after the load delay: the ad (true) or an error.
  void AnswerLoad(const std::string& kind, const std::string& adUnitId,
                  std::function<void(std::optional<AdError>)> answer);
  void Show(FullScreenAd& ad, std::function<void(Reward)> onReward);
  template <class Ad>
  void LoadFullScreen(
      const char* kind, const std::string& adUnitId,
      std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> onLoaded);

  AdNetworks& owner_;
  AdBehaviour behaviour_;
  bool mainThreadEvents_ = false, childDirected_ = false, configured_ = false;
  bool initializing_ = false, initialized_ = false, started_ = false;
  std::vector<std::function<void()>> waiting_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::weak_ptr<FullScreenAd>> ads_;
  std::map<std::string, int> loads_, shows_;
  int rewardsGranted_ = 0;
};

}  // namespace pt::ads
