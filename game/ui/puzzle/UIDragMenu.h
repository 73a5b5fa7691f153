#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace pt {
class AudioSource;
class Image;
class Slider;
}  // namespace pt

// The puzzle menu "PuzzleMenu": the pictures to choose from, the puzzle's own music and sound
// volumes, and the way back to the main menu.
class UIDragMenu : public pt::Component {
 public:
  pt::Handle<pt::GameObject> SettingPanel;
  pt::Handle<pt::Slider> MusicSlider;
  pt::Handle<pt::Slider> SoundSlider;
  pt::Handle<pt::AudioSource> MusicAudio;
  pt::Handle<pt::AudioSource> SoundAudio;
  pt::AudioClipPtr ClickClip;
  pt::Handle<pt::Image> MusicButton;
  std::vector<pt::SpriteRef> MusicSprites;  // [0] audible, [1] muted
  pt::Handle<pt::Image> SoundButton;
  std::vector<pt::SpriteRef> SoundSprites;

  // At or below this the icon shows the muted picture (the value itself is kept as it is).
  static constexpr float kMutedAt = 0.01f;

  static void Reflect(pt::TypeBuilder<UIDragMenu>& t);
  void Start() override;

  void EnterGame(std::string TextureName);
  void ShowSettingPanel(bool isShow);
  void OnMusicValueChanged(float value);
  void OnSoundValueChanged(float value);
  void SetMusicValue(float value);
  void SetSoundValue(float value);
  void ExitGame();
  // The menu's click over the sound player.
  void PlayClick();

 private:
  static void SetVolume(float value, pt::Image* icon, const std::vector<pt::SpriteRef>& sprites,
                        const char* key, pt::AudioSource* source);
};
