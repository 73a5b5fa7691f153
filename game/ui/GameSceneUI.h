#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/CoinVideoScreen.h"
#include "game/ui/UICenterOnChild.h"

// The main menu ("GameScene"): coins, music and sound, rate and share, and two page lists that
// share one price list and one set of arrow, play and unlock buttons: the play areas in a
// carousel (bought once, then played) and the dogs (bought, then chosen). From here the player
// goes to the scene selection, the puzzle or straight into the area shown.
class GameSceneUI : public CoinVideoScreen {
 public:
  static constexpr const char* kRewardKey = "GameSceneUIRewardCoin";
  static constexpr const char* kShareSubject = "Share to Friends";
  static constexpr const char* kShareChooser = "Share via...";

  static inline pt::Handle<GameSceneUI> main;

  pt::Handle<pt::Toggle> musicToggle, soundToggle;
  pt::Handle<pt::Slider> musicSlider, soundSlider;
  std::vector<pt::Handle<pt::GameObject>> pageSelectObj;  // page dots, one per area page
  pt::Handle<UICenterOnChild> centerChild;
  int maxPage = 5;
  pt::Handle<pt::GameObject> leftBtn, rightBtn, playBtn, unlockSceneBtn, unlockDogBtn, selectDogBtn;
  std::vector<int> prices;
  pt::Handle<pt::Text> priceText;
  pt::AudioMixerPtr mixer;
  std::string musicMixerParameter, soundMixerParameter;
  float maxAttenuation = 0;
  float minAttenuation = -80;
  pt::AudioClipPtr backgroundClip;
  std::vector<std::string> sceneNames;
  int currentDog = 0;
  std::vector<pt::Handle<pt::GameObject>> Dogs;

  GameSceneUI() : CoinVideoScreen(kRewardKey) {}
  static void Reflect(pt::TypeBuilder<GameSceneUI>& t);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnMusicValueChange(float value);
  void OnSoundValueChange(float value);
  void OnMusicToggleChange();
  void OnSoundToggleChange();
  void RateButtonClick();
  void ShareButtonClick();
  void ChangeDogs(int direction);
  void UpdataUIState();
  void UnlockPlayer();
  void SelectDogs();
  void ChangeCurrentPage(int _value);
  void BuyButtonClick();
  void PlayButtonClick();
  void UpdateLockObj();
  void SelectScene();
  void PuzzleGameScene();
  void ShowBannerAds();
  void HideBannerAds();
  void ShowVideo();
  pt::Routine ShowBannerAds1();

  // The share sheet's text: the invitation with this app's store page.
  static std::string ShareBody(const std::string& storeLink);

 private:
  void SetMixer(const std::string& parameter, float value);
  // Reads `list[index]`, or warns (naming `what`) and gives null when it is out of range.
  template <class T>
  const T* At(const std::vector<T>& list, int index, const char* what) const;
  bool InBuild(int page) const;

  int musicListener_ = 0, soundListener_ = 0;
};
