/*
 * Runs the puzzle menu's settings panel, volume sliders and the step into the puzzle scene. Start
 * reads both stored volumes and sends them down the same path a slider change takes, ending in
 * SetVolume, which updates icon, store and audio source together. EnterGame leaves the chosen
 * picture's name in the store, where the puzzle screen reads it back after the scene loads.
 */
#include "game/ui/puzzle/UIDragMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"

PT_REGISTER_COMPONENT(UIDragMenu);

void UIDragMenu::Reflect(pt::TypeBuilder<UIDragMenu>& t) {
  t.Field("SettingPanel", &UIDragMenu::SettingPanel)
      .Field("MusicSlider", &UIDragMenu::MusicSlider)
      .Field("SoundSlider", &UIDragMenu::SoundSlider)
      .Field("MusicAudio", &UIDragMenu::MusicAudio)
      .Field("SoundAudio", &UIDragMenu::SoundAudio)
      .Field("ClickClip", &UIDragMenu::ClickClip)
      .Field("MusicButton", &UIDragMenu::MusicButton)
      .Field("MusicSprites", &UIDragMenu::MusicSprites)
      .Field("SoundButton", &UIDragMenu::SoundButton)
      .Field("SoundSprites", &UIDragMenu::SoundSprites)
      .Method("EnterGame", &UIDragMenu::EnterGame)
      .Method("ShowSettingPanel", &UIDragMenu::ShowSettingPanel)
      .Method("OnMusicValueChanged", &UIDragMenu::OnMusicValueChanged)
      .Method("OnSoundValueChanged", &UIDragMenu::OnSoundValueChanged)
      .Method("SetMusicValue", &UIDragMenu::SetMusicValue)
      .Method("SetSoundValue", &UIDragMenu::SetSoundValue)
      .Method("ExitGame", &UIDragMenu::ExitGame)
      .Method("PlayClick", &UIDragMenu::PlayClick);
}

// The engine's clock is set to 0 by the puzzle screen's pause, so the menu sets 1 itself. A volume
// never stored before reads as 1.0, and the setters then store it.
void UIDragMenu::Start() {
  GetEngine().GetTime().SetTimeScale(1);
  pt::PrefsStore& store = PlayerPrefsKey::Store();
  float music = store.GetFloat(PlayerPrefsKey::kPuzzleMusicVolume, 1.0f);
  // The slider is moved silently and the setter called directly, so the volume is applied once,
  // and also when no slider is bound.
  if (MusicSlider) MusicSlider->SetValueWithoutNotify(music);
  SetMusicValue(music);
  float sound = store.GetFloat(PlayerPrefsKey::kPuzzleSoundVolume, 1.0f);
  if (SoundSlider) SoundSlider->SetValueWithoutNotify(sound);
  SetSoundValue(sound);
}

void UIDragMenu::EnterGame(std::string TextureName) {
  // The name must be stored before the load, because UIPuzzleGame::GetLinkID reads this key when
  // its scene starts.
  PlayerPrefsKey::Store().SetString(PlayerPrefsKey::kPuzzleTextureName, TextureName);
  ads_access::HideBanners();
  GetEngine().Scenes().LoadScene("PuzzleGame");
}

void UIDragMenu::ShowSettingPanel(bool isShow) {
  if (SettingPanel) SettingPanel->SetActive(isShow);
}

void UIDragMenu::OnMusicValueChanged(float value) {
  SetMusicValue(value);
}

void UIDragMenu::OnSoundValueChanged(float value) {
  SetSoundValue(value);
}

void UIDragMenu::SetVolume(float value, pt::Image* icon, const std::vector<pt::SpriteRef>& sprites,
                           const char* key, pt::AudioSource* source) {
  // 0.005 picks sprite 1, yet 0.005 is still what gets stored and played; 0.02 picks sprite 0. A
  // list too short for the index leaves the icon as it was.
  size_t shown = value <= kMutedAt ? 1 : 0;
  if (icon && shown < sprites.size()) icon->sprite = sprites[shown];
  PlayerPrefsKey::Store().SetFloat(key, value);
  if (source) source->volume = value;
}

void UIDragMenu::SetMusicValue(float value) {
  SetVolume(value, MusicButton.Get(), MusicSprites, PlayerPrefsKey::kPuzzleMusicVolume,
            MusicAudio.Get());
}

void UIDragMenu::SetSoundValue(float value) {
  SetVolume(value, SoundButton.Get(), SoundSprites, PlayerPrefsKey::kPuzzleSoundVolume,
            SoundAudio.Get());
}

void UIDragMenu::ExitGame() {
  ads_access::ShowInterstitial(GetEngine(), "GameScene");
}

void UIDragMenu::PlayClick() {
  if (SoundAudio && ClickClip) SoundAudio->PlayOneShot(ClickClip);
}
