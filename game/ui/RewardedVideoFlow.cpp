/*
 * Picks an ad network for a rewarded video and pays the screen when the video counts as watched.
 * The two networks report back differently: one calls the screen's listener methods, which lead to
 * Completed or Failed, while the other fires a close handler that leads to PrimaryClosed.
 */
#include "game/ui/RewardedVideoFlow.h"

#include "engine/core/Log.h"
#include "game/ui/AdsAccess.h"

RewardedVideoFlow::~RewardedVideoFlow() {
  Cancel();
}

RewardedVideoFlow::Outcome RewardedVideoFlow::Show(RewardedVideoScreen& screen,
                                                   const AdsEventHandler& onClosed) {
  if (ads_access::ReelRewardReady()) {
    // Set before the show call, since Completed learns which reward to pay from this key alone.
    screen.ReelKey() = key_;
    ads_access::ShowReelReward(screen);
    return Outcome::VideoNetwork;
  }
  if (ads_access::PrimaryRewardReady()) {
    // A copy is kept so that Cancel can hand the same handler to Unsubscribe.
    onClosed_ = onClosed;
    waiting_ = true;
    ads_access::ShowPrimaryReward(onClosed_);
    return Outcome::PrimaryNetwork;
  }
  return Outcome::NoAd;
}

void RewardedVideoFlow::PrimaryClosed(RewardedVideoScreen& screen) {
  // Comes first so that the subscription ends even when no reward was earned.
  Cancel();
  if (ads_access::RewardFinished()) screen.GrantReward(key_);
}

void RewardedVideoFlow::Cancel() {
  if (waiting_) ads_access::Unsubscribe(onClosed_);
  waiting_ = false;
}

void RewardedVideoFlow::Completed(RewardedVideoScreen& screen,
                                  pt::ads::ReelAdsShowCompletionState state) {
  std::string& showing = screen.ReelKey();
  // Copied because `showing` refers to the screen's own string, which GrantReward could change
  // while using it.
  const std::string key = showing;
  if (state == pt::ads::ReelAdsShowCompletionState::COMPLETED && !key.empty())
    screen.GrantReward(key);
  ads_access::ReloadReelReward();
  showing.clear();
}

void RewardedVideoFlow::Failed(const std::string& adUnitId, pt::ads::ReelAdsShowError error,
                               const std::string& message) {
  pt::Log::Info("Error showing Ad Unit " + adUnitId + ": " + pt::ads::ToString(error) + " - " +
                message);
  ads_access::ReloadReelReward();
}

void RewardedVideoScreen::OnReelAdsShowFailure(const std::string& adUnitId,
                                               pt::ads::ReelAdsShowError error,
                                               const std::string& message) {
  RewardedVideoFlow::Failed(adUnitId, error, message);
}

void RewardedVideoScreen::OnReelAdsShowComplete(const std::string&,
                                                pt::ads::ReelAdsShowCompletionState state) {
  RewardedVideoFlow::Completed(*this, state);
}
