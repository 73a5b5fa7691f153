#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdsEvent.h"
#include "packages/ad_networks/ReelAds.h"

// A screen that grants a reward for watching a video (the HUD, the main menu, the scene
// selection, the dog store). It hears the video network's show callbacks and keeps the reward
// key of the video-network ad now showing ("" when none).
class RewardedVideoScreen : public pt::ads::ReelAdsShowListener {
 public:
  virtual std::string& ReelKey() = 0;
  // Pays what `key` promises (coins and a refreshed label, or a revival).
  virtual void GrantReward(const std::string& key) = 0;

  // The video network's show callbacks, the same on every screen: a failure is logged and the
  // next ad loaded; a completion pays the key showing (RewardedVideoFlow::Completed).
  void OnReelAdsShowFailure(const std::string& adUnitId, pt::ads::ReelAdsShowError error,
                            const std::string& message) override;
  void OnReelAdsShowStart(const std::string&) override {}
  void OnReelAdsShowClick(const std::string&) override {}
  void OnReelAdsShowComplete(const std::string& adUnitId,
                             pt::ads::ReelAdsShowCompletionState state) override;
};

// The rewarded-video flow of one offer on one screen: reward key K and R coins. The video
// network is tried first, then the primary network (whose close event is heard once, then
// dropped), else the screen's own reaction to "no ad".
class RewardedVideoFlow {
 public:
  enum class Outcome { VideoNetwork, PrimaryNetwork, NoAd };

  RewardedVideoFlow(std::string key, int reward) : key_(std::move(key)), reward_(reward) {}
  ~RewardedVideoFlow();
  RewardedVideoFlow(const RewardedVideoFlow&) = delete;
  RewardedVideoFlow& operator=(const RewardedVideoFlow&) = delete;

  const std::string& Key() const { return key_; }
  int Reward() const { return reward_; }
  bool WaitingForClose() const { return waiting_; }

  // Shows the ad. With the primary network `onClosed` (the screen's own close handler, which
  // calls PrimaryClosed) is subscribed first.
  Outcome Show(RewardedVideoScreen& screen, const AdsEventHandler& onClosed);
  // The primary network's ad closed: stop listening; pays when the reward was earned.
  void PrimaryClosed(RewardedVideoScreen& screen);
  // Drops a subscription still waiting (the screen goes away).
  void Cancel();

  // The video network finished showing: pays the flow whose key is showing when it completed,
  // then, whatever the state, marks the ad used, loads the next and clears the key.
  static void Completed(RewardedVideoScreen& screen, pt::ads::ReelAdsShowCompletionState state);
  // The video network failed to show: logged, reloaded, no reward; the key stays.
  static void Failed(const std::string& adUnitId, pt::ads::ReelAdsShowError error,
                     const std::string& message);

 private:
  std::string key_;
  int reward_;
  AdsEventHandler onClosed_;
  bool waiting_ = false;
};
