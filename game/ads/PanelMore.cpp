/*
 * Opens and closes the app panel, which trades places with the ad banner: opening hides the
 * banner, and closing brings it back at the lower centre.
 */
#include "game/ads/PanelMore.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/MobileAdsManager.h"
#include "game/ads/StoreLink.h"

PT_REGISTER_COMPONENT(PanelMore);

void PanelMore::Reflect(pt::TypeBuilder<PanelMore>& t) {
  t.Method("ClickMoreApp", &PanelMore::ClickMoreApp)
      .Method("CloseMoreApp", &PanelMore::CloseMoreApp)
      .Method("OpenMoreApp", &PanelMore::OpenMoreApp);
}

void PanelMore::ClickMoreApp(std::string ButtonName) {
  GetEngine().App().OpenURL(StoreLink::AppPage(GetEngine().GetSettings(), ButtonName));
}

void PanelMore::CloseMoreApp() {
  // Without an ads manager the banner step is skipped and the panel still closes.
  if (MobileAdsManager::Instance)
    MobileAdsManager::Instance->ShowBannerAds(pt::TextAnchor::LowerCenter);
  GetGameObject().SetActive(false);
}

void PanelMore::OpenMoreApp() {
  if (MobileAdsManager::Instance) MobileAdsManager::Instance->HideBannerAds();
  GetGameObject().SetActive(true);
}
