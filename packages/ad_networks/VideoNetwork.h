#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/ad_networks/AdBehaviour.h"
#include "packages/ad_networks/ReelAds.h"

namespace pt::ads {

class AdNetworks;

// The video network: placements that load and then show once to a show listener.
class VideoNetwork {
 public:
  enum class PlacementKind { Skippable, Rewarded };
  // The network's own load time-out: a slower answer comes back as TIMEOUT.
  static constexpr double kLoadTimeout = 30;

  VideoNetwork(AdNetworks& owner, AdBehaviour behaviour);

  void SetMetaData(const std::string& category, const std::string& key, const std::string& value);
  // Completes (or fails) `initDelay` after the call; an empty game id fails INVALID_ARGUMENT.
  void Initialize(const std::string& gameId, bool testMode,
                  ReelAdsInitializationListener* listener);
  bool IsInitialized() const { return state_ == State::Ready; }
  // Loads before initialisation wait for it.
  void Load(const std::string& placementId, ReelAdsLoadListener* listener);
  void Show(const std::string& placementId, ReelAdsShowListener* listener);
  bool IsReady(const std::string& placementId) const;

  // The placements of the game's account: "video" (skippable) and "rewardedVideo" (rewarded).
  void SetPlacement(const std::string& placementId, PlacementKind kind);
  AdBehaviour& Behaviour() { return behaviour_; }
  nlohmann::json Dump() const;

 private:
  enum class State { None, Initializing, Ready, Failed };
  void AnswerLoad(const std::string& placementId, HeldListener<ReelAdsLoadListener> listener);

  AdNetworks& owner_;
  AdBehaviour behaviour_;
  State state_ = State::None;
  std::string gameId_;
  bool testMode_ = false, gameIdSet_ = false;
  nlohmann::json metadata_ = nlohmann::json::object();
  std::map<std::string, PlacementKind> placements_;
  std::map<std::string, bool> ready_;
  std::vector<std::function<void()>> waiting_;
  std::map<std::string, int> loads_, shows_;
  std::map<std::string, std::vector<std::string>> completions_;
  int rewardsGranted_ = 0;
};

}  // namespace pt::ads
