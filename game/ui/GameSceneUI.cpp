/*
 * Restores the stored volumes and the chosen dog, then turns slider moves and clicks into saved
 * settings, purchases and scene changes. The dog pages and the area pages write to the same price
 * label, play button and arrows, so whichever ran last decides what is shown; Start draws the dogs
 * first and the area page last. Purchases go through PlayerPrefsKey, and the buttons change only
 * after it accepts them.
 */
#include "game/ui/GameSceneUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefsStore.h"
#include "game/ads/CrossPromoWindow.h"
#include "game/ads/StoreLink.h"
#include "game/state/AudioManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"
#include "game/ui/AreaCard.h"
#include "packages/share/ShareSheet.h"

PT_REGISTER_COMPONENT(GameSceneUI);

// Start launches ShowBannerAds1 by its text name, so the name registered here and the one used
// there have to stay the same.
void GameSceneUI::Reflect(pt::TypeBuilder<GameSceneUI>& t) {
  using G = GameSceneUI;
  t.Base<CoinVideoScreen>()
      .Field("musicToggle", &G::musicToggle)
      .Field("soundToggle", &G::soundToggle)
      .Field("musicSlider", &G::musicSlider)
      .Field("soundSlider", &G::soundSlider)
      .Field("pageSelectObj", &G::pageSelectObj)
      .Field("centerChild", &G::centerChild)
      .Field("maxPage", &G::maxPage)
      .Field("leftBtn", &G::leftBtn)
      .Field("rightBtn", &G::rightBtn)
      .Field("playBtn", &G::playBtn)
      .Field("unlockSceneBtn", &G::unlockSceneBtn)
      .Field("unlockDogBtn", &G::unlockDogBtn)
      .Field("selectDogBtn", &G::selectDogBtn)
      .Field("prices", &G::prices)
      .Field("priceText", &G::priceText)
      .Field("mixer", &G::mixer)
      .Field("musicMixerParameter", &G::musicMixerParameter)
      .Field("soundMixerParameter", &G::soundMixerParameter)
      .Field("maxAttenuation", &G::maxAttenuation)
      .Field("minAttenuation", &G::minAttenuation)
      .Field("backgroundClip", &G::backgroundClip)
      .Field("sceneNames", &G::sceneNames)
      .Field("currentDog", &G::currentDog)
      .Field("Dogs", &G::Dogs)
      .ReadOnly("main", [](const G& g, pt::DumpContext&) { return main.Get() == &g; })
      .Method("OnMusicValueChange", &G::OnMusicValueChange)
      .Method("OnSoundValueChange", &G::OnSoundValueChange)
      .Method("OnMusicToggleChange", &G::OnMusicToggleChange)
      .Method("OnSoundToggleChange", &G::OnSoundToggleChange)
      .Method("RateButtonClick", &G::RateButtonClick)
      .Method("ShareButtonClick", &G::ShareButtonClick)
      .Method("ChangeDogs", &G::ChangeDogs)
      .Method("UpdataUIState", &G::UpdataUIState)
      .Method("UnlockPlayer", &G::UnlockPlayer)
      .Method("SelectDogs", &G::SelectDogs)
      .Method("ChangeCurrentPage", &G::ChangeCurrentPage)
      .Method("BuyButtonClick", &G::BuyButtonClick)
      .Method("PlayButtonClick", &G::PlayButtonClick)
      .Method("UpdateLockObj", &G::UpdateLockObj)
      .Method("SelectScene", &G::SelectScene)
      .Method("PuzzleGameScene", &G::PuzzleGameScene)
      .Method("ShowBannerAds", &G::ShowBannerAds)
      .Method("HideBannerAds", &G::HideBannerAds)
      .Method("ShowVideo", &G::ShowVideo)
      .Method("ShowBannerAds1", &G::ShowBannerAds1);
}

template <class T>
const T* GameSceneUI::At(const std::vector<T>& list, int index, const char* what) const {
  // The negative test comes first because -1 cast to size_t would become a huge index. The pointer
  // refers into the list itself, so it must not be kept across a change to that list.
  if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<size_t>(index)];
  pt::Log::Warning("GameSceneUI: " + std::to_string(index) + " is not an index of " + what + " (" +
                   std::to_string(list.size()) + " entries); step skipped");
  return nullptr;
}

void GameSceneUI::Awake() {
  main = this;
  // The listener captures a handle instead of a bare `this`, so a change raised after the menu is
  // gone does nothing. The returned id is kept for OnDestroy.
  if (musicSlider)
    musicListener_ =
        musicSlider->onValueChanged.AddListener([self = pt::Handle<GameSceneUI>(this)](float v) {
          if (self) self->OnMusicValueChange(v);
        });
  if (soundSlider)
    soundListener_ =
        soundSlider->onValueChanged.AddListener([self = pt::Handle<GameSceneUI>(this)](float v) {
          if (self) self->OnSoundValueChange(v);
        });
}

void GameSceneUI::OnDestroy() {
  // Another menu may have claimed `main` in its own Awake by now; an unconditional reset would
  // wipe that newer entry.
  if (main.Raw() == this) main.Reset();
  if (musicSlider) musicSlider->onValueChanged.RemoveListener(musicListener_);
  if (soundSlider) soundSlider->onValueChanged.RemoveListener(soundListener_);
  // The banner belongs to the menu: it never follows the player into an area.
  ads_access::HideBanners();
  CoinVideoScreen::OnDestroy();
}

void GameSceneUI::Start() {
  pt::Engine& engine = GetEngine();
  // The menu runs at normal speed even if the scene before it left time slowed or stopped.
  engine.GetTime().SetTimeScale(1);
  UpdateLockObj();
  AreaCard::RefreshAll(engine);  // free areas show no lock

  // The sliders show the stored volumes; the mixer is set from them even when a slider already
  // showed its value (then no change is raised).
  const float music = PlayerPrefsKey::MusicValue();
  const float sound = PlayerPrefsKey::SoundValue();
  if (musicSlider) musicSlider->SetValueWithoutNotify(music);
  if (soundSlider) soundSlider->SetValueWithoutNotify(sound);
  OnMusicValueChange(music);
  OnSoundValueChange(sound);

  if (AudioManager* audio = AudioManager::main.Get()) audio->PlayBackGroundMusic(backgroundClip);
  UpdataCoinsLbl();

  pt::PrefsStore& store = PlayerPrefsKey::Store();
  // The first start ever only records itself and shows no promotion. Later starts open the window
  // if it has loaded, and the static flag stops a return to the menu from opening it again.
  if (store.GetInt(PlayerPrefsKey::kFirstLoadMore, 0) == 0) {
    store.SetInt(PlayerPrefsKey::kFirstLoadMore, 1);
  } else if (CrossPromoWindow* promo = CrossPromoWindow::main.Get()) {
    if (promo->CrossPromoLoaded() && !PlayerPrefsKey::isShowFullAds) {
      PlayerPrefsKey::isShowFullAds = true;
      promo->ShowPromoWindow(0);
    }
  }

  if (addCoinButton) InvokeRepeating("UpdateAdsButton", 1, 1);
  StartCoroutine("ShowBannerAds1");

  currentDog = store.GetInt(PlayerPrefsKey::kCurrentDog, 0);
  // With fewer than two dogs there is nothing to page through, and the dog buttons are left as
  // they are.
  if (Dogs.size() < 2) {
    SetShown(leftBtn, false);
    SetShown(rightBtn, false);
  } else {
    UpdataUIState();
  }
  // The area shown first gets its arrows, price and buttons at once.
  if (centerChild) ChangeCurrentPage(centerChild->GetCurrentPageIndex());
}

pt::Routine GameSceneUI::ShowBannerAds1() {
  // `main` is read again on each 0.1 second poll, so the wait also ends when the pop-up is
  // destroyed instead of closed.
  co_await pt::NextFrame();
  // Never under the cross-promotion pop-up.
  while (CrossPromoWindow::main && CrossPromoWindow::main->IsPromoWindowShow())
    co_await pt::WaitForSeconds(0.1);
  ads_access::ShowBottomBanner();
}

// --- Volume ---------------------------------------------------------------------------------

void GameSceneUI::SetMixer(const std::string& parameter, float value) {
  if (!mixer || parameter.empty()) return;
  // Maps 0..1 linearly onto the attenuation range. With the defaults of -80 and 0, a value of 0.5
  // gives -80 + 80 * 0.5 = -40.
  mixer->SetFloat(parameter, minAttenuation + (maxAttenuation - minAttenuation) * value);
}

// The toggle follows without raising its change: its handler would snap the slider to 1.
void GameSceneUI::OnMusicValueChange(float value) {
  PlayerPrefsKey::MusicValue(value);
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(PlayerPrefsKey::MusicValue() > 0);
  SetMixer(musicMixerParameter, value);
}

void GameSceneUI::OnSoundValueChange(float value) {
  PlayerPrefsKey::SoundValue(value);
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(PlayerPrefsKey::SoundValue() > 0);
  SetMixer(soundMixerParameter, value);
}

void GameSceneUI::OnMusicToggleChange() {
  // Moving the slider raises its change, which runs OnMusicValueChange and so reaches the mixer.
  // Switching off at 0.4 stores 0, moves the slider to 0 and sets the mixer to minAttenuation. The
  // value is stored first so that it is kept even without a slider.
  const float value = musicToggle && musicToggle->IsOn() ? 1.0f : 0.0f;
  PlayerPrefsKey::MusicValue(value);
  if (musicSlider) musicSlider->SetValue(value);
}

void GameSceneUI::OnSoundToggleChange() {
  const float value = soundToggle && soundToggle->IsOn() ? 1.0f : 0.0f;
  PlayerPrefsKey::SoundValue(value);
  if (soundSlider) soundSlider->SetValue(value);
}

// --- Rate and share ---------------------------------------------------------------------------

void GameSceneUI::RateButtonClick() {
  GetEngine().App().OpenURL(StoreLink::ThisApp(GetEngine().GetSettings()));
}

std::string GameSceneUI::ShareBody(const std::string& storeLink) {
  return "I find a cool Simulation Game, the link is " + storeLink +
         " . Wish play with you. Come join me! ";
}

void GameSceneUI::ShareButtonClick() {
  pt::share::ShareSheet::Open(GetEngine(), kShareSubject, kShareChooser,
                              ShareBody(StoreLink::ThisApp(GetEngine().GetSettings())));
}

// --- Dog pages --------------------------------------------------------------------------------

void GameSceneUI::ChangeDogs(int direction) {
  // Wraps at both ends: with three dogs, +1 from 2 gives 0 and -1 from 0 gives 2. Only the exact
  // end index wraps, so `direction` is expected to be -1 or 1; 0 just redraws the page.
  const int last = static_cast<int>(Dogs.size()) - 1;
  if (direction < 0)
    currentDog = currentDog == 0 ? last : currentDog + direction;
  else if (direction > 0)
    currentDog = currentDog == last ? 0 : currentDog + direction;
  UpdataUIState();
}

void GameSceneUI::UpdataUIState() {
  // The stored state picks the one button shown: 0 is not bought, 1 is bought but not chosen, 2 is
  // chosen and ready to play. Another value leaves the buttons unchanged.
  const int state = PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::StateDogKey(currentDog), 0);
  if (const int* price = At(prices, currentDog, "prices"))
    if (priceText) priceText->SetText(std::to_string(*price));
  switch (state) {
    case 0:
      SetShown(unlockDogBtn, true);
      SetShown(selectDogBtn, false);
      SetShown(playBtn, false);
      break;
    case 1:
      SetShown(selectDogBtn, true);
      SetShown(unlockDogBtn, false);
      SetShown(playBtn, false);
      break;
    case 2:
      SetShown(playBtn, true);
      SetShown(unlockDogBtn, false);
      SetShown(selectDogBtn, false);
      break;
    default:
      break;
  }
  // An index without a dog keeps the present model on screen; the loop below would otherwise
  // switch all of them off.
  if (!At(Dogs, currentDog, "Dogs")) return;
  for (size_t i = 0; i < Dogs.size(); ++i)
    if (pt::GameObject* dog = Dogs[i].Get()) dog->SetActive(static_cast<int>(i) == currentDog);
}

void GameSceneUI::UnlockPlayer() {
  const int* price = At(prices, currentDog, "prices");
  if (!price) return;
  // BuyDog decides whether the purchase goes through. Success leads to the select button and not
  // to play, because a bought dog must still be chosen.
  if (!PlayerPrefsKey::BuyDog(currentDog, *price)) {
    NoEnoughCoin();
    return;
  }
  Purchased();
  SetShown(selectDogBtn, true);
  SetShown(unlockDogBtn, false);
  SetShown(playBtn, false);
}

void GameSceneUI::SelectDogs() {
  // Checked before anything is saved, so an index outside the list is never stored as the chosen
  // dog.
  if (!At(Dogs, currentDog, "Dogs")) return;
  SetShown(selectDogBtn, false);
  SetShown(unlockDogBtn, false);
  SetShown(playBtn, true);
  PlayerPrefsKey::SelectDog(currentDog);
}

// --- Area pages -------------------------------------------------------------------------------

bool GameSceneUI::InBuild(int page) const {
  const std::string* scene = At(sceneNames, page, "sceneNames");
  // A negative scene index means the build has no such scene; a page without a scene name counts
  // the same.
  return scene && GetEngine().GetSettings().SceneIndex(*scene) >= 0;
}

void GameSceneUI::ChangeCurrentPage(int _value) {
  // Both arrows are switched on first, then off at the ends. With maxPage 5, page 0 hides the left
  // one and page 4 the right one; with maxPage 1 both are hidden.
  SetShown(leftBtn, true);
  SetShown(rightBtn, true);
  if (_value == 0) SetShown(leftBtn, false);
  if (_value >= maxPage - 1) SetShown(rightBtn, false);
  if (At(pageSelectObj, _value, "pageSelectObj"))
    for (size_t i = 0; i < pageSelectObj.size(); ++i)
      SetShown(pageSelectObj[i], static_cast<int>(i) == _value);
  if (const int* price = At(prices, _value, "prices"))
    if (priceText) priceText->SetText(std::to_string(*price));
  // A locked area shows only the unlock button, an unlocked one in the build only play, and an
  // unlocked one outside the build neither.
  const bool unlocked =
      PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::OutDoorLockKey(_value), 0) != 0;
  // An area still coming soon has no way in yet.
  SetShown(playBtn, unlocked && InBuild(_value));
  SetShown(unlockSceneBtn, !unlocked);
}

void GameSceneUI::BuyButtonClick() {
  if (!centerChild) return;
  const int page = centerChild->GetCurrentPageIndex();
  // The price comes from the list and not from the label, which may be showing a dog's price.
  const int* price = At(prices, page, "prices");
  if (!price) return;
  // When the purchase is refused, the player is offered a rewarded video if one is ready,
  // otherwise told that the coins are short.
  if (!PlayerPrefsKey::BuyArea(page, *price)) {
    if (ads_access::AnyRewardReady()) {
      SetShown(VideoPanel, true);
    } else {
      SetShown(NoEnoughCoinPanel, true);
      ads_access::HideBanners();
    }
    return;
  }
  Purchased();
  SetShown(playBtn, InBuild(page));
  SetShown(unlockSceneBtn, false);
  UpdateLockObj();
  AreaCard::RefreshAll(GetEngine());
}

void GameSceneUI::PlayButtonClick() {
  if (!centerChild) return;
  const std::string* scene = At(sceneNames, centerChild->GetCurrentPageIndex(), "sceneNames");
  if (!scene) return;
  // Set before the load starts, so the area's name is already in place when the loading scene
  // runs.
  PlayerPrefsKey::_sceneToLoad = *scene;
  GetEngine().Scenes().LoadScene("LoadScreen");
}

void GameSceneUI::UpdateLockObj() {
  AreaCard::UnlockFreeAreas(prices);
}

// --- Leaving ----------------------------------------------------------------------------------

void GameSceneUI::SelectScene() {
  ads_access::HideBanners();
  // The first visit goes through an interstitial that is given the target scene; while the flag
  // stays set, later visits load it directly.
  if (PlayerPrefsKey::IsShowAdsBefore) {
    GetEngine().Scenes().LoadScene("SelectScene");
    return;
  }
  PlayerPrefsKey::IsShowAdsBefore = true;
  ads_access::ShowInterstitial(GetEngine(), "SelectScene");
}

void GameSceneUI::PuzzleGameScene() {
  ads_access::HideBanners();
  // Unlike SelectScene, this exit keeps no flag and asks for an interstitial each time.
  ads_access::ShowInterstitial(GetEngine(), "PuzzleMenu");
}

void GameSceneUI::ShowBannerAds() {
  ads_access::ShowBottomBanner();
}

void GameSceneUI::HideBannerAds() {
  ads_access::HideBanners();
}

void GameSceneUI::ShowVideo() {
  // Only the NoAd outcome opens the panel here; other outcomes need nothing more from this method.
  if (ShowCoinVideo() == RewardedVideoFlow::Outcome::NoAd) SetShown(VideoPanel, true);
}
