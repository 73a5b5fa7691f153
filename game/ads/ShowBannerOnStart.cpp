/*
 * Drives the banner through MobileAdsManager::Instance: Start launches a coroutine that asks for
 * it a frame later, OnDestroy has it hidden, and both steps are skipped while there is no manager.
 */
#include "game/ads/ShowBannerOnStart.h"

#include "game/ads/MobileAdsManager.h"

PT_REGISTER_COMPONENT(ShowBannerOnStart);

void ShowBannerOnStart::Reflect(pt::TypeBuilder<ShowBannerOnStart>& t) {
  t.Method("ShowBannerAds1", &ShowBannerOnStart::ShowBannerAds1);
}

void ShowBannerOnStart::Start() {
  StartCoroutine(ShowBannerAds1());
}

pt::Routine ShowBannerOnStart::ShowBannerAds1() {
  co_await pt::NextFrame();
  if (MobileAdsManager::Instance)
    MobileAdsManager::Instance->ShowBannerAds(pt::TextAnchor::LowerCenter);
}

void ShowBannerOnStart::OnDestroy() {
  if (MobileAdsManager::Instance) MobileAdsManager::Instance->HideBannerAds();
}
