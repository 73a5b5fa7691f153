/*
 * Plays puzzle music and effects through two sources whose volumes are read from the preferences
 * once, in Awake. Changing MusicVolume or SFXVolume afterwards does not reach the sources by
 * itself.
 */
#include "game/state/JigsawAudioManager.h"

#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"

namespace Jigsaw {

// The game has another class called AudioManager, so this one is registered under a name that
// includes its namespace.
PT_REGISTER_COMPONENT_AS(AudioManager, "Jigsaw.AudioManager", JigsawAudioManager);

void AudioManager::Reflect(pt::TypeBuilder<AudioManager>& t) {
  t.Field("MusicVolume", &AudioManager::MusicVolume)
      .Field("SFXVolume", &AudioManager::SFXVolume)
      .Field("_musicPlaybackSource", &AudioManager::_musicPlaybackSource)
      .Field("_sfxPlaybackSource", &AudioManager::_sfxPlaybackSource)
      .Method("ToggleMusic", &AudioManager::ToggleMusic)
      .Method("ToggleSFX", &AudioManager::ToggleSFX);
}

void AudioManager::Awake() {
  pt::PrefsStore& store = PlayerPrefsKey::Store();
  // A volume that was never stored reads as 1, full loudness.
  SFXVolume = store.GetFloat(PlayerPrefsKey::kPuzzleSoundVolume, 1.0f);
  MusicVolume = store.GetFloat(PlayerPrefsKey::kPuzzleMusicVolume, 1.0f);
  if (_musicPlaybackSource) _musicPlaybackSource->volume = MusicVolume;
  if (_sfxPlaybackSource) _sfxPlaybackSource->volume = SFXVolume;
}

void AudioManager::PlayMusic(pt::AudioClipPtr Clip) {
  if (!Clip || !_musicPlaybackSource) return;
  _musicPlaybackSource->clip = std::move(Clip);
  _musicPlaybackSource->Play();
}

void AudioManager::PlaySFXSound(pt::AudioClipPtr Clip) {
  if (!Clip || !_sfxPlaybackSource) return;
  // Unlike PlayMusic, this does not assign the source's clip.
  _sfxPlaybackSource->PlayOneShot(Clip);
}

void AudioManager::ToggleMusic(bool value) {
  // The argument means "on", the opposite of mute, hence the negation. Volume is left alone, so
  // unmuting brings back the earlier level.
  if (_musicPlaybackSource) _musicPlaybackSource->mute = !value;
}

void AudioManager::ToggleSFX(bool value) {
  if (_sfxPlaybackSource) _sfxPlaybackSource->mute = !value;
}

}  // namespace Jigsaw
