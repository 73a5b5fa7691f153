#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"
#include "engine/core/FieldTraits.h"

namespace pt {

// A sound ready to mix: interleaved 16-bit samples (mono or stereo) at the mixing rate, as
// the sound cache stores them, so a minute of music costs 11 MB rather than 22. Shared between
// every source that plays it; immutable once ready. A clip can be handed out before its sound
// is made (rendered on another thread): a source playing it is silent but keeps time, sounding
// from where it would be once the clip is ready, and anything that asks for its length or
// samples before then waits for them, so game code sees the same clip as in a headless run.
class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  // A stored sample's value in -1..1 is sample × kSampleScale.
  static constexpr float kSampleScale = 1.0f / 32768.0f;

  // A clip made in code. Samples at another rate are resampled to the mixing rate.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int channels = 1, int sampleRate = kSampleRate);
  // Float samples are rounded to 16 bits (clamped to -1..1); 16-bit ones are kept as they are.
  static std::shared_ptr<AudioClip> FromPcm(std::string name, PcmData pcm);
  // A WAV or Ogg Vorbis file; null with `error` filled when it cannot be read.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string name,
                                             std::string& error);
  // A clip whose samples come later, through Fill (once, from any thread).
  static std::shared_ptr<AudioClip> Pending(std::string name);
  void Fill(PcmData pcm);
  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  // Blocks until the samples are there (at once for a clip made ready).
  void WaitUntilReady() const {
    if (!Ready()) ready_.wait(false, std::memory_order_acquire);
  }

  // The resource path or file name it was loaded as.
  const std::string& Name() const { return name_; }
  int Channels() const {
    WaitUntilReady();
    return channels_;
  }
  int Frequency() const { return kSampleRate; }
  size_t Frames() const {
    WaitUntilReady();
    return frames_;
  }
  // Seconds.
  float Length() const { return static_cast<float>(static_cast<double>(Frames()) / kSampleRate); }
  const std::vector<int16_t>& Data() const {
    WaitUntilReady();
    return samples_;
  }
  // Frame `frame`'s sample of `channel` in -1..1 (mono clips answer the same for both).
  float Sample(size_t frame, int channel) const {
    WaitUntilReady();
    return samples_[frame * channels_ + (channels_ == 2 ? channel : 0)] * kSampleScale;
  }
  size_t MemoryBytes() const { return samples_.size() * sizeof(int16_t); }
  PcmData ToPcm() const;

 private:
  AudioClip() = default;
  std::atomic<bool> ready_{false};
  std::string name_;
  int channels_ = 1;
  size_t frames_ = 0;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Data form: the clip's resource path as text ("Audio/Bark"), or null. Clips are found through
// the engine's audio system (files under assets/audio, then the synthesized library).
template <>
struct FieldTraits<AudioClipPtr> {
  static bool Read(const Json& j, AudioClipPtr& out, LoadContext& ctx, std::string& err);
  static Json Write(const AudioClipPtr& clip, DumpContext&) {
    return clip ? Json(clip->Name()) : Json(nullptr);
  }
};

}  // namespace pt
