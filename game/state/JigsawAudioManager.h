#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Jigsaw {

// The puzzle scenes' own audio: music and effects at the puzzle's stored volumes. Each puzzle
// scene has its own; it does not survive the scene.
class AudioManager : public pt::Component {
 public:
  float MusicVolume = 1.0f;  // 0..1
  float SFXVolume = 1.0f;    // 0..1
  pt::Handle<pt::AudioSource> _musicPlaybackSource;
  pt::Handle<pt::AudioSource> _sfxPlaybackSource;

  static void Reflect(pt::TypeBuilder<AudioManager>& t);

  void Awake() override;

  // Unset clips are ignored.
  void PlayMusic(pt::AudioClipPtr Clip);
  void PlaySFXSound(pt::AudioClipPtr Clip);
  // false mutes the channel, true unmutes it.
  void ToggleMusic(bool value);
  void ToggleSFX(bool value);
};

}  // namespace Jigsaw
