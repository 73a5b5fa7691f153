#pragma once
#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/ad_networks/ReelAds.h"

#include "engine/core/Math.h"

namespace pt {
class Image;
class RectTransform;
class Text;
}  // namespace pt

// The developer screen "AdsLab": a button for every advert the game can show, the coin
// balance, a lamp for each kind of advert that is ready, and the last lines the ads wrote to the
// log. A rewarded advert watched to its end pays 50 coins, as the game's screens do; one
// closed early pays nothing. The screen builds its widgets under its own object ("Canvas").
class AdsLab : public pt::Component, public pt::ads::ReelAdsShowListener {
 public:
  static constexpr int kRewardCoins = 50;
  static constexpr const char* kRewardKey = "AdsLabRewardCoin";
  static constexpr size_t kLogLines = 6;

  std::string ReelAdsFinish;  // the reward key while a rewarded video shows

  static void Reflect(pt::TypeBuilder<AdsLab>& t);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The buttons.
  void BannerOn();
  void BannerTop();
  void BannerOff();
  void Transition();
  void Interstitial();
  void Rewarded();
  void RewardedVideo();
  void DefaultVideo();

  // The rewarded-video flow's callbacks.
  void RewardAdClose();
  void OnReelAdsShowFailure(const std::string& placementId, pt::ads::ReelAdsShowError error,
                            const std::string& message) override;
  void OnReelAdsShowStart(const std::string& placementId) override;
  void OnReelAdsShowClick(const std::string& placementId) override;
  void OnReelAdsShowComplete(const std::string& placementId,
                             pt::ads::ReelAdsShowCompletionState state) override;

 private:
  void Build();
  // Keeps everything inside the screen's safe area (notches, rounded corners).
  void Layout();
  void Say(const std::string& status);
  void UpdataCoinsLbl();

  pt::Handle<pt::Text> coinText_, statusText_, logText_;
  // The top-level widgets, where they sit on a screen without insets, and which edges they
  // follow: x -1 the left, +1 the right, 0 the middle; y the top.
  struct Pinned {
    pt::Handle<pt::RectTransform> rect;
    pt::Vec2 base;
    float side;
  };
  std::vector<Pinned> pinned_;
  pt::Handle<pt::RectTransform> log_;
  std::array<pt::Handle<pt::Image>, 4> lamps_;
  // Log lines arrive from any thread (a background scene load may log).
  struct LogTail {
    std::mutex mutex;
    std::deque<std::string> lines;
  };
  std::shared_ptr<LogTail> tail_ = std::make_shared<LogTail>();
  int sink_ = 0;
};
