#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

// A screen that grants a reward for watching a video (the HUD, the main menu, the scene
// selection, the dog store). It hears the video network's show callbacks and keeps the reward
// key of the video-network ad now showing ("" when none).
class RewardedVideoScreen {
 public:
  virtual ~RewardedVideoScreen() = default;
  virtual void OnReelAdsShowFailure(const std::string& adUnitId, const std::string& error,
                                    const std::string& message) = 0;
  virtual void OnReelAdsShowStart(const std::string& adUnitId) = 0;
  virtual void OnReelAdsShowClick(const std::string& adUnitId) = 0;
  // `state`: 0 skipped, 1 completed, 2 unknown.
  virtual void OnReelAdsShowComplete(const std::string& adUnitId, int state) = 0;

  virtual std::string& ReelKey() = 0;
  // Pays what `key` promises (coins and a refreshed label, or a revival).
  virtual void GrantReward(const std::string& key) = 0;
  virtual pt::Component& Owner() = 0;
};

// The rewarded-video flow of one offer on one screen: reward key K and R coins. The video
// network is tried first, then the primary network (whose close event is heard once, then
// dropped), else the screen's own reaction to "no ad".
class RewardedVideoFlow {
 public:
  static constexpr int kCompleted = 1;
  enum class Outcome { VideoNetwork, PrimaryNetwork, NoAd };

  RewardedVideoFlow(std::string key, int reward) : key_(std::move(key)), reward_(reward) {}
  ~RewardedVideoFlow();
  RewardedVideoFlow(const RewardedVideoFlow&) = delete;
  RewardedVideoFlow& operator=(const RewardedVideoFlow&) = delete;

  const std::string& Key() const { return key_; }
  int Reward() const { return reward_; }
  bool WaitingForClose() const { return subscription_ != 0; }

  // Shows the ad. With the primary network, `screen.GrantReward(K)` follows its close when the
  // reward was earned.
  Outcome Show(RewardedVideoScreen& screen);
  // The primary network's ad closed: stop listening; pays when the reward was earned.
  void PrimaryClosed(RewardedVideoScreen& screen);
  // Drops a subscription still waiting (the screen goes away).
  void Cancel();

  // The video network finished showing: pays the flow whose key is showing when it completed,
  // then, whatever the state, marks the ad used, loads the next and clears the key.
  static void Completed(RewardedVideoScreen& screen, int state);
  // The video network failed to show: logged, reloaded, no reward; the key stays.
  static void Failed(const std::string& adUnitId, const std::string& error,
                     const std::string& message);

 private:
  std::string key_;
  int reward_;
  int subscription_ = 0;
};
