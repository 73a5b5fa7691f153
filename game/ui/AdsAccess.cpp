#include "game/ui/AdsAccess.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/ui/RewardedVideoFlow.h"

// The ads manager is not part of the game yet: every query answers "nothing ready" and
// interstitial screen changes happen at once.
namespace ads_access {

bool ReelRewardReady() {
  return false;
}
bool PrimaryRewardReady() {
  return false;
}
bool AnyRewardReady() {
  return ReelRewardReady() || PrimaryRewardReady();
}
void ShowReelReward(RewardedVideoScreen&) {}
int ShowPrimaryReward(std::function<void()>) {
  return 0;
}
void Unsubscribe(int) {}
bool RewardFinished() {
  return false;
}
void ReloadReelReward() {}
bool InterstitialReady() {
  return false;
}

void ShowInterstitial(pt::Engine& engine, const std::string& nextScene) {
  if (!nextScene.empty()) engine.Scenes().LoadScene(nextScene);
}

void ShowBottomBanner() {}
void HideBanners() {}

}  // namespace ads_access
