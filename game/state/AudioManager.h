#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The game's one audio manager: music, sound effects and the button click. The first one
// created in the process survives every scene load; copies in later scenes remove themselves.
class AudioManager : public pt::Component {
 public:
  // The surviving instance; reads null when no scene has brought one yet, and every caller
  // then simply skips its sound.
  static inline pt::Handle<AudioManager> main;

  pt::Handle<pt::AudioSource> backgroundSource;  // music
  pt::Handle<pt::AudioSource> uiSource;          // sound effects
  pt::Handle<pt::AudioSource> buttonSource;      // the click, holding its clip
  pt::AudioClipPtr levelUpClip;                  // "LevelUp"
  pt::AudioClipPtr coinsClip;                    // "Gold"

  static void Reflect(pt::TypeBuilder<AudioManager>& t);

  void Awake() override;

  // The music channel plays `clip` from its start.
  void PlayBackGroundMusic(pt::AudioClipPtr clip);
  // The effect channel plays `clip` from its start (it becomes the channel's own clip).
  void PlaySound(pt::AudioClipPtr clip);
  // "Gold" or "LevelUp" once over the effect channel; then the channel's own clip (if any) is
  // started again from its beginning. Other names only log "No This AudioClip" (and restart it).
  void PlaySound(const std::string& clipName);
  void PlayButtonSound();
  void SetMusicMute(bool value);
  void SetMusicValue(float value);
};
