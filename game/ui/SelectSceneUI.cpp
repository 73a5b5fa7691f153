/*
 * Runs the area selection: it follows the gallery's nearest page, shows that page's price and
 * buttons, and plays or buys the area. currentPage is the shared state; Update keeps it in step
 * with the gallery and ShowPage redraws from it. Lock states are read from the store each time and
 * not cached here. Areas are played by way of the "LoadScreen" scene, with the destination left in
 * _sceneToLoad.
 */
#include "game/ui/SelectSceneUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Sprite.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"
#include "game/ui/AreaCard.h"

PT_REGISTER_COMPONENT(SelectSceneUI);

void SelectSceneUI::Reflect(pt::TypeBuilder<SelectSceneUI>& t) {
  using S = SelectSceneUI;
  t.Base<CoinVideoScreen>()
      .Field("playerIcon", &S::playerIcon)
      .Field("playerLevel", &S::playerLevel)
      .Field("healthSlider", &S::healthSlider)
      .Field("LevelExpSlider", &S::LevelExpSlider)
      .Field("selectManager", &S::selectManager)
      .Field("sceneNames", &S::sceneNames)
      .Field("playBtn", &S::playBtn)
      .Field("unlockSceneBtn", &S::unlockSceneBtn)
      .Field("priceText", &S::priceText)
      .Field("prices", &S::prices)
      .Field("currentPage", &S::currentPage)
      .Method("PlayButtonClick", &S::PlayButtonClick)
      .Method("BuyButtonClick", &S::BuyButtonClick)
      .Method("UpdateLockObj", &S::UpdateLockObj)
      .Method("BackGameScene", &S::BackGameScene)
      .Method("PuzzleGameScene", &S::PuzzleGameScene)
      .Method("HideVideoPanel", &S::HideVideoPanel)
      .Method("ShowVideo", &S::ShowVideo);
}

void SelectSceneUI::Start() {
  pt::Engine& engine = GetEngine();
  engine.GetTime().SetTimeScale(1);
  if (playerIcon) {
    const int dog = PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kCurrentDog, 0);
    // Dog 2, for example, looks for kPortraitPath followed by "2".
    const std::string path = kPortraitPath + std::to_string(dog);
    // A dog without a portrait of its own keeps the scene's picture.
    if (pt::Sprite::Exists(engine.GetResources(), path))
      playerIcon->sprite = pt::Sprite::Load(engine.GetResources(), path);
    else
      pt::Log::Warning("SelectSceneUI: no portrait '" + path + "'");
  }
  const int level = PlayerPrefsKey::PlayerLevel();
  if (playerLevel) playerLevel->SetText(std::to_string(level));
  if (healthSlider) healthSlider->SetValue(1);
  // The cast keeps the division in floating point: 30 of 120 experience sets the slider to 0.25
  // and not 0.
  if (LevelExpSlider)
    LevelExpSlider->SetValue(PlayerPrefsKey::PlayerCurrentExp() /
                             static_cast<float>(PlayerPrefsKey::LevelExp(level)));
  UpdataCoinsLbl();
  // The method is named by a string, so renaming it means changing this text too.
  if (addCoinButton) InvokeRepeating("UpdateAdsButton", 1, 1);
  ads_access::ShowBottomBanner();
  // The first area's price and buttons at once, not only after the gallery has moved.
  ShowPage(currentPage);
}

void SelectSceneUI::OnDestroy() {
  // Takes the banner down on every way out of the scene, including BackGameScene, which does not
  // hide it itself.
  ads_access::HideBanners();
  CoinVideoScreen::OnDestroy();
}

int SelectSceneUI::Nearest() const {
  // With no gallery the page is its own answer, so Update never sees a change.
  return selectManager ? selectManager->NearestIndex() : currentPage;
}

void SelectSceneUI::Update() {
  const int n = Nearest();
  // Redraws only on a change; otherwise an area without a price would log its warning every frame.
  if (n == currentPage) return;
  currentPage = n;
  ShowPage(n);
}

bool SelectSceneUI::Unlocked(int page) const {
  // A page with nothing stored counts as locked.
  return PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::OutDoorLockKey(page), 0) != 0;
}

bool SelectSceneUI::InBuild(int page) const {
  // The range is tested before the name is read, so callers may pass any page and may index
  // sceneNames once this returns true.
  return page >= 0 && page < static_cast<int>(sceneNames.size()) &&
         GetEngine().GetSettings().SceneIndex(sceneNames[static_cast<size_t>(page)]) >= 0;
}

// A locked area shows only the buy button, an unlocked one in the build only the play button, and
// an unlocked one not in the build neither. With no price the old text stays, but the buttons are
// still updated.
void SelectSceneUI::ShowPage(int page) {
  if (page >= 0 && page < static_cast<int>(prices.size())) {
    if (priceText) priceText->SetText(std::to_string(prices[static_cast<size_t>(page)]));
  } else {
    pt::Log::Warning("SelectSceneUI: area " + std::to_string(page) + " has no price (" +
                     std::to_string(prices.size()) + " prices); price step skipped");
  }
  const bool unlocked = Unlocked(page);
  // An area still coming soon has no way in yet.
  SetShown(playBtn, unlocked && InBuild(page));
  SetShown(unlockSceneBtn, !unlocked);
}

void SelectSceneUI::PlayButtonClick() {
  ads_access::HideBanners();
  // Asks the gallery again, because Update may not have seen its latest move yet.
  currentPage = Nearest();
  // The gallery may have moved since the buttons were shown: a locked area is never played.
  if (!Unlocked(currentPage) || !InBuild(currentPage)) {
    ShowPage(currentPage);
    ads_access::ShowBottomBanner();
    return;
  }
  PlayerPrefsKey::_sceneToLoad = sceneNames[static_cast<size_t>(currentPage)];
  GetEngine().Scenes().LoadScene("LoadScreen");
}

void SelectSceneUI::BuyButtonClick() {
  // Works on the page last shown and does not ask the gallery again, so the price charged belongs
  // to the area on display.
  if (currentPage < 0 || currentPage >= static_cast<int>(prices.size())) {
    pt::Log::Warning("SelectSceneUI: area " + std::to_string(currentPage) +
                     " has no price; nothing bought");
    return;
  }
  if (!PlayerPrefsKey::BuyArea(currentPage, prices[static_cast<size_t>(currentPage)])) {
    NoEnoughCoin();
    return;
  }
  Purchased();
  // A bought area that is not in the build gets no play button, as in ShowPage.
  SetShown(playBtn, InBuild(currentPage));
  SetShown(unlockSceneBtn, false);
  // Goes before RefreshAll, so the cards are refreshed after both the purchase and the free-area
  // step.
  UpdateLockObj();
  AreaCard::RefreshAll(GetEngine());
}

void SelectSceneUI::UpdateLockObj() {
  AreaCard::UnlockFreeAreas(prices);
}

void SelectSceneUI::BackGameScene() {
  PlayerPrefsKey::_sceneToLoad = "GameScene";
  GetEngine().Scenes().LoadScene("LoadScreen");
}

void SelectSceneUI::PuzzleGameScene() {
  // The bottom banner is taken down before the interstitial is asked for.
  ads_access::HideBanners();
  ads_access::ShowInterstitial(GetEngine(), "PuzzleMenu");
}

void SelectSceneUI::HideVideoPanel() {
  ads_access::ShowBottomBanner();
  // The base class is named because a plain call would come back to this method without end.
  CoinVideoScreen::HideVideoPanel();
}

void SelectSceneUI::ShowVideo() {
  ShowCoinVideo();  // with no ad on either network nothing happens
}
