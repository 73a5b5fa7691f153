#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardedVideoFlow.h"

// What the menu screens (main menu, scene selection, dog store) share: the coin label, the
// not-enough-coins notice, the offer of a rewarded video for coins and its flow (the one the
// HUD uses), and the video network's show callbacks.
class CoinVideoScreen : public pt::Component, public RewardedVideoScreen {
 public:
  static constexpr int kRewardCoins = 50;

  pt::Handle<pt::Text> coinText;
  pt::Handle<pt::GameObject> addCoinButton;  // opens the offer
  pt::Handle<pt::GameObject> NoEnoughCoinPanel;
  pt::Handle<pt::GameObject> VideoPanel;  // the offer
  std::string ReelAdsFinish;              // reward key of the video-network ad showing

  static void Reflect(pt::TypeBuilder<CoinVideoScreen>& t);
  void OnDestroy() override;

  void UpdataCoinsLbl();
  void ShowVideoPanel();
  void HideVideoPanel();
  void HideNoCoinPanel();
  // The offer when either network has a rewarded ad ready, else the notice.
  void NoEnoughCoin();
  // The offer's button is shown exactly while either network has a rewarded ad ready.
  void UpdateAdsButton();
  void RewardAdClose();

  std::string& ReelKey() override { return ReelAdsFinish; }
  void GrantReward(const std::string& key) override;
  const RewardedVideoFlow& CoinVideo() const { return coinVideo_; }
  // A purchase went through: the coin chime and the new balance.
  void Purchased();

 protected:
  explicit CoinVideoScreen(const char* rewardKey) : coinVideo_(rewardKey, kRewardCoins) {}
  // Shows a rewarded ad for coins on whichever network has one.
  RewardedVideoFlow::Outcome ShowCoinVideo();
  static void SetShown(const pt::Handle<pt::GameObject>& object, bool shown);

 private:
  RewardedVideoFlow coinVideo_;
};
