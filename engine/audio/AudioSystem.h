#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Engine.h"

namespace pt {

class AudioSource;
class AudioListener;
class SoundRenderer;

// The engine's sound: mixes every playing source once per frame (after the late hooks) into
// that frame's share of samples, 48 kHz stereo, by the engine's clock. Without a device (the
// default, and always headless) the mix still happens, so playback, capture and tests behave
// exactly as with sound. Also finds clips and mixers by name.
class AudioSystem : public Service {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr size_t kFadeFrames = 240;  // 5 ms fade when a sound is cut off

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // --- Output ----------------------------------------------------------------------------
  // Starts the machine's sound device; false (and `error`) when there is none, in which case
  // the game carries on silently.
  bool OpenDevice(std::string& error);
  void CloseDevice();
  bool DeviceOpen() const { return device_.IsOpen(); }
  const AudioDevice& Device() const { return device_; }

  // Records every mixed frame from now on as a 16-bit stereo WAV file.
  bool StartCapture(const std::string& path, std::string& error);
  bool FinishCapture(std::string& error);
  bool Capturing() const { return capture_.Active(); }

  // --- Resources ---------------------------------------------------------------------------
  // A clip by resource path ("Audio/Bark", "Music/Town"): the file assets/audio/<path>.wav or
  // .ogg when there is one, else the synthesized sound of that name, rendered once into the
  // data folder's sound cache. The same clip while any holder keeps it. Null with `error`
  // filled when there is neither.
  AudioClipPtr LoadClip(const std::string& resourcePath, std::string& error);
  // The same, logging the error.
  AudioClipPtr LoadClip(const std::string& resourcePath);
  // A mixer by name: assets/audio/<name>.json.
  AudioMixerPtr LoadMixer(const std::string& name, std::string& error);
  // The game's mixer ("Mixer"); a plain Master/Music/SFX layout if its file is unusable.
  AudioMixerPtr MainMixer();
  // Where synthesized sounds are rendered (under the data folder).
  std::string SoundCacheFolder() const;
  // Whether a sound missing from the cache is rendered on a thread of its own (LoadClip then
  // hands out a clip that fills, and starts sounding, when the render is done): on with a
  // window, off headless and in recorded sessions, where every run must repeat exactly.
  void SetBackgroundRendering(bool on);
  bool BackgroundRendering() const { return backgroundRenders_; }
  // Blocks until every background render asked for is done (ending a hold).
  void WaitForRenders();
  // Holds background renders not begun (tests).
  void HoldRenders(bool on);

  // --- Mixing ------------------------------------------------------------------------------
  // Paused, every source holds where it is and the output is silent, as a phone app's sound
  // while another app covers it; sounds started meanwhile wait too.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  // Frames mixed since the engine's clock started.
  int64_t MixedFrames() const { return mixed_; }
  // The last frame's mix, interleaved stereo, within -1..1 (see AudioLimiter).
  const std::vector<float>& LastBlock() const { return block_; }
  AudioListener* ActiveListener() const;

  // Engine internals.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  // Plays out the last few milliseconds of a voice that was cut off, so it ends without a click.
  void FadeOut(AudioVoice voice);
  void WarnNoListener();

 private:
  void MixFrame();
  // Deletes renders made by earlier versions of the sound library (once per run).
  void RemoveOldSoundCaches();
  void Mix(size_t frames);
  void SourceGains(AudioSource& source, AudioListener* listener, float& left, float& right);

  Engine& engine_;
  int hook_ = 0;
  int64_t mixed_ = 0;
  std::vector<float> block_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  struct Fade {
    AudioVoice voice;
    size_t left;
  };
  std::vector<Fade> fades_;
  AudioLimiter limiter_{kSampleRate};
  AudioDevice device_;
  AudioCapture capture_;
  // Clips stay shared while anything holds them and are freed after: a minute of stereo
  // music is 11 MB, and a scene change should not keep the last scene's loop.
  std::map<std::string, std::weak_ptr<const AudioClip>> clips_;
  std::map<std::string, AudioMixerPtr> mixers_;
  bool backgroundRenders_ = false;
  std::unique_ptr<SoundRenderer> renderer_;
  bool warnedNoListener_ = false, warnedListeners_ = false;
  bool oldCachesRemoved_ = false;
  bool paused_ = false;
};

}  // namespace pt
