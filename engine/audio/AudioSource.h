#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

class AudioSystem;

// How a 3D sound fades with distance from the listener.
enum class AudioRolloffMode {
  Logarithmic = 0,  // minDistance / distance; no further fading past maxDistance
  Linear = 1,       // full at minDistance, silent at maxDistance
};

// Plays clips from a scene object. Its own clip (Play, Stop, loop) and any number of
// overlapping one-shots (PlayOneShot), which never replace the clip. Playback advances with the
// engine's clock, headless too, so IsPlaying turns false after exactly the clip's length.
// Disabling the source, deactivating or destroying its object stops it.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  bool mute = false;    // muted sources keep playing silently
  bool loop = false;    // read every frame: turning it off lets the current pass finish
  bool playOnAwake = true;
  // Null: straight to the output, past every mixer group.
  AudioMixerGroupPtr outputAudioMixerGroup;
  float spatialBlend = 0.0f;  // 0: 2D (panStereo only), 1: fully 3D (distance and side)
  float panStereo = 0.0f;     // -1 left .. 1 right, for the 2D part
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  // The clip from its start (a playing clip is restarted). Needs an enabled source on an
  // active object.
  void Play();
  // Stops the clip and every one-shot (they fade out over a few milliseconds).
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever already plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  // The clip or any one-shot is sounding (not paused).
  bool IsPlaying() const;
  // The clip's playback position in seconds.
  float Time() const;
  void SetTime(float seconds);
  bool IsPaused() const { return paused_; }
  // Has a clip or one-shot under way (paused ones included): only such sources are mixed.
  bool HasVoices() const { return playing_ || !oneShots_.empty(); }
  // The clips of the one-shots still under way, oldest first.
  std::vector<AudioClipPtr> OneShotClips() const;

  void SetVolume(float v) { volume = v; }
  void SetMute(bool m) { mute = m; }
  void SetLoop(bool l) { loop = l; }

  void OnEnable() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& entry) const override;
  static void Reflect(TypeBuilder<AudioSource>& t);

  // Audio system internals: mixes one block with the given channel gains (before volume).
  void MixBlock(float* out, size_t frames, float left, float right);

 private:
  bool CanPlay(const char* what) const;
  AudioSystem* System();

  AudioVoice voice_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<AudioVoice> oneShots_;
  AudioSystem* system_ = nullptr;  // the system it is registered with while enabled
};

}  // namespace pt
