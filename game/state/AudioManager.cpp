/*
 * Routes music, effects and button clicks to three separate audio sources, each of which may be
 * unset, in which case its calls do nothing. Awake settles which instance `main` refers to, and
 * callers reach the sources through it.
 */
#include "game/state/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

PT_REGISTER_COMPONENT(AudioManager);

void AudioManager::Reflect(pt::TypeBuilder<AudioManager>& t) {
  t.Field("backgroundSource", &AudioManager::backgroundSource)
      .Field("uiSource", &AudioManager::uiSource)
      .Field("buttonSource", &AudioManager::buttonSource)
      .Field("levelUpClip", &AudioManager::levelUpClip)
      .Field("coinsClip", &AudioManager::coinsClip)
      .Method("PlaySound",
              static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::PlaySound))
      .Method("PlayButtonSound", &AudioManager::PlayButtonSound)
      .Method("SetMusicMute", &AudioManager::SetMusicMute)
      .Method("SetMusicValue", &AudioManager::SetMusicValue);
}

void AudioManager::Awake() {
  // A later copy destroys its whole game object, not just this component, and returns before
  // touching `main`, which goes on naming the first instance.
  if (main && main.Get() != this) {
    GetEngine().Destroy(&GetGameObject());
    return;
  }
  GetGameObject().DontDestroyOnLoad();
  main = this;
}

void AudioManager::PlayBackGroundMusic(pt::AudioClipPtr clip) {
  if (!backgroundSource) return;
  backgroundSource->clip = std::move(clip);
  backgroundSource->Play();
}

void AudioManager::PlaySound(pt::AudioClipPtr clip) {
  if (!uiSource) return;
  uiSource->clip = std::move(clip);
  uiSource->Play();
}

void AudioManager::PlaySound(const std::string& clipName) {
  if (!uiSource) return;
  if (clipName == "Gold") {
    // A one-shot leaves the channel's own clip in place, which is why the check at the end can
    // still find and restart it.
    if (coinsClip) uiSource->PlayOneShot(coinsClip);
  } else if (clipName == "LevelUp") {
    if (levelUpClip) uiSource->PlayOneShot(levelUpClip);
  } else {
    pt::Log::Warning("No This AudioClip");
  }
  if (uiSource->clip) uiSource->Play();
}

void AudioManager::PlayButtonSound() {
  if (buttonSource) buttonSource->Play();
}

void AudioManager::SetMusicMute(bool value) {
  if (backgroundSource) backgroundSource->mute = value;
}

void AudioManager::SetMusicValue(float value) {
  if (backgroundSource) backgroundSource->volume = value;
}
