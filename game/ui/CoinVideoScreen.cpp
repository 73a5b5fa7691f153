/*
 * Runs the coin label and the rewarded-video offer for the menu screens. ShowCoinVideo passes the
 * attempt to `coinVideo_` with RewardAdClose as the close handler, which leads back into the same
 * flow; GrantReward is where the coins are paid. The label is not tied to the store, so it has to
 * be redrawn after a change of balance.
 */
#include "game/ui/CoinVideoScreen.h"

#include "engine/core/GameObject.h"
#include "game/ads/MobileAdsManager.h"
#include "game/state/AudioManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"

void CoinVideoScreen::Reflect(pt::TypeBuilder<CoinVideoScreen>& t) {
  using C = CoinVideoScreen;
  t.Field("coinText", &C::coinText)
      .Field("addCoinButton", &C::addCoinButton)
      .Field("NoEnoughCoinPanel", &C::NoEnoughCoinPanel)
      .Field("VideoPanel", &C::VideoPanel)
      .Field("ReelAdsFinish", &C::ReelAdsFinish)
      .Method("UpdataCoinsLbl", &C::UpdataCoinsLbl)
      .Method("ShowVideoPanel", &C::ShowVideoPanel)
      .Method("HideVideoPanel", &C::HideVideoPanel)
      .Method("HideNoCoinPanel", &C::HideNoCoinPanel)
      .Method("NoEnoughCoin", &C::NoEnoughCoin)
      .Method("UpdateAdsButton", &C::UpdateAdsButton)
      .Method("RewardAdClose", &C::RewardAdClose);
}

void CoinVideoScreen::OnDestroy() {
  // The flow was given a handler bound to this object, so it is cancelled while the object still
  // exists.
  coinVideo_.Cancel();
}

void CoinVideoScreen::SetShown(const pt::Handle<pt::GameObject>& object, bool shown) {
  // A handle that resolves to nothing is skipped, so a screen may leave parts unassigned.
  if (pt::GameObject* o = object.Get()) o->SetActive(shown);
}

void CoinVideoScreen::UpdataCoinsLbl() {
  if (coinText) coinText->SetText(std::to_string(PlayerPrefsKey::GetGameCoins()));
}

void CoinVideoScreen::ShowVideoPanel() {
  SetShown(VideoPanel, true);
}

void CoinVideoScreen::HideVideoPanel() {
  SetShown(VideoPanel, false);
}

void CoinVideoScreen::HideNoCoinPanel() {
  SetShown(NoEnoughCoinPanel, false);
}

void CoinVideoScreen::NoEnoughCoin() {
  if (ads_access::AnyRewardReady())
    SetShown(VideoPanel, true);
  else
    SetShown(NoEnoughCoinPanel, true);
}

void CoinVideoScreen::UpdateAdsButton() {
  SetShown(addCoinButton, ads_access::AnyRewardReady());
}

RewardedVideoFlow::Outcome CoinVideoScreen::ShowCoinVideo() {
  return coinVideo_.Show(*this,
                         MobileAdsManager::EventHandler(this, &CoinVideoScreen::RewardAdClose));
}

void CoinVideoScreen::RewardAdClose() {
  coinVideo_.PrimaryClosed(*this);
}

// Call this after the coins are taken: the label shows whatever balance the store holds at that
// moment.
void CoinVideoScreen::Purchased() {
  if (AudioManager* audio = AudioManager::main.Get()) audio->PlaySound("Gold");
  UpdataCoinsLbl();
}

void CoinVideoScreen::GrantReward(const std::string& key) {
  // A key other than this screen's own pays nothing, so a reward meant for another flow adds no
  // coins here.
  if (key != coinVideo_.Key()) return;
  PlayerPrefsKey::AddGameCoins(coinVideo_.Reward());
  UpdataCoinsLbl();
}
