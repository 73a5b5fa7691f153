#include "game/ui/RewardedVideoFlow.h"

#include "engine/core/Log.h"
#include "game/ui/AdsAccess.h"

RewardedVideoFlow::~RewardedVideoFlow() {
  Cancel();
}

RewardedVideoFlow::Outcome RewardedVideoFlow::Show(RewardedVideoScreen& screen) {
  if (ads_access::ReelRewardReady()) {
    screen.ReelKey() = key_;
    ads_access::ShowReelReward(screen);
    return Outcome::VideoNetwork;
  }
  if (ads_access::PrimaryRewardReady()) {
    Cancel();
    pt::Handle<pt::Component> owner(&screen.Owner());
    RewardedVideoScreen* target = &screen;
    subscription_ = ads_access::ShowPrimaryReward([this, owner, target] {
      if (owner) PrimaryClosed(*target);
    });
    return Outcome::PrimaryNetwork;
  }
  return Outcome::NoAd;
}

void RewardedVideoFlow::PrimaryClosed(RewardedVideoScreen& screen) {
  Cancel();
  if (ads_access::RewardFinished()) screen.GrantReward(key_);
}

void RewardedVideoFlow::Cancel() {
  if (subscription_) ads_access::Unsubscribe(subscription_);
  subscription_ = 0;
}

void RewardedVideoFlow::Completed(RewardedVideoScreen& screen, int state) {
  std::string& showing = screen.ReelKey();
  const std::string key = showing;
  if (state == kCompleted && !key.empty()) screen.GrantReward(key);
  ads_access::ReloadReelReward();
  showing.clear();
}

void RewardedVideoFlow::Failed(const std::string& adUnitId, const std::string& error,
                               const std::string& message) {
  pt::Log::Info("Error showing Ad Unit " + adUnitId + ": " + error + " - " + message);
  ads_access::ReloadReelReward();
}
