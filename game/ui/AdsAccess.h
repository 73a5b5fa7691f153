#pragma once
#include <string>

#include "game/ads/AdsEvent.h"

namespace pt {
class Engine;
}

class RewardedVideoScreen;

// What the screens use of the ads manager (`MobileAdsManager::Instance`), in one place. Without
// an ads manager nothing is ready, nothing is shown, and a screen change that would have waited
// for an interstitial happens at once.
namespace ads_access {

bool ReelRewardReady();     // a video-network rewarded ad can be shown now
bool PrimaryRewardReady();  // a primary-network rewarded ad can be shown now
bool AnyRewardReady();
// Shows the video-network rewarded ad; `screen` hears the show callbacks.
void ShowReelReward(RewardedVideoScreen& screen);
// Subscribes `onClosed` to the manager's rewarded-ad-closed event, then shows the
// primary-network rewarded ad.
void ShowPrimaryReward(const AdsEventHandler& onClosed);
void Unsubscribe(const AdsEventHandler& onClosed);
// The primary network's reward callback came for the last ad.
bool RewardFinished();
// After a video-network show: it is used up, load the next one.
void ReloadReelReward();
bool InterstitialReady();
// Shows an interstitial when the ad rules allow and then loads `nextScene` ("" for none);
// without a manager the scene loads at once.
void ShowInterstitial(pt::Engine& engine, const std::string& nextScene);
void ShowBottomBanner();
void HideBanners();

}  // namespace ads_access
