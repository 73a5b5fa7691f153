/*
 * Converts sound of other rates and channel counts into 16-bit mono or stereo at the mixing rate.
 * The factories for finished clips create an empty clip with Pending and pass their samples to
 * Fill, while deferred clips get the same Fill call later. Fill writes the layout and samples
 * first and sets ready_ last, which releases readers blocked in the accessors.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace pt {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int sampleRate) {
  PcmData pcm;
  pcm.samples = std::move(samples);
  pcm.channels = channels;
  pcm.sampleRate = sampleRate;
  return FromPcm(std::move(name), std::move(pcm));
}

void AudioClip::Fill(PcmData pcm) {
  if (pcm.sampleRate <= 0) pcm.sampleRate = kSampleRate;
  // 16-bit input skips the float path only if neither its rate nor its layout needs changing.
  bool keep16 = !pcm.samples16.empty() && pcm.sampleRate == kSampleRate &&
                (pcm.channels == 1 || pcm.channels == 2);
  if (!pcm.samples16.empty() && !keep16) {
    // Another rate or layout: through floats like any decoded sound.
    pcm.samples.resize(pcm.samples16.size());
    for (size_t i = 0; i < pcm.samples16.size(); ++i)
      pcm.samples[i] = pcm.samples16[i] * kSampleScale;
    pcm.samples16 = {};
  }
  if (keep16) {
    channels_ = pcm.channels;
    frames_ = pcm.Frames();
    // Sample() indexes by frame times channels, so the vector is made exactly that long.
    pcm.samples16.resize(frames_ * channels_);
    samples_ = std::move(pcm.samples16);
    // The release store pairs with the acquire load in Ready(), making the fields above visible to
    // other threads; it must stay after them.
    ready_.store(true, std::memory_order_release);
    ready_.notify_all();
    return;
  }
  if (pcm.channels != 1 && pcm.channels != 2) {
    // Fold anything else to mono rather than misreading the interleaving.
    PcmData mono;
    // A channel count of zero or less is treated as one, avoiding a division by zero. Six channels
    // average six samples per frame, and a trailing partial frame is dropped.
    int channels = std::max(1, pcm.channels);
    mono.sampleRate = pcm.sampleRate;
    mono.samples.resize(pcm.samples.size() / channels);
    for (size_t f = 0; f < mono.samples.size(); ++f) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += pcm.samples[f * channels + c];
      mono.samples[f] = sum / channels;
    }
    pcm = std::move(mono);
  }
  if (pcm.sampleRate != kSampleRate) pcm = Resample(pcm, kSampleRate);
  channels_ = pcm.channels;
  frames_ = pcm.Frames();
  samples_.resize(frames_ * channels_);
  // The same rounding as a 16-bit file read back: v / 32768 becomes v again.
  for (size_t i = 0; i < samples_.size(); ++i) {
    float s = pcm.samples[i];
    float v = std::isfinite(s) ? std::round(std::clamp(s, -1.0f, 1.0f) * 32768.0f) : 0.0f;
    // Full scale 1.0 rounds to 32768, one above the 16-bit range, so it is stored as 32767; -1.0
    // fits as -32768.
    samples_[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
  ready_.store(true, std::memory_order_release);
  ready_.notify_all();
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name) {
  // The constructor is private, so std::make_shared cannot be used here.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, PcmData pcm) {
  auto clip = Pending(std::move(name));
  clip->Fill(std::move(pcm));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name,
                                               std::string& error) {
  PcmData pcm;
  pcm.prefer16 = true;
  if (!DecodeAudioFile(path, pcm, error)) return nullptr;
  return FromPcm(std::move(name), std::move(pcm));
}

PcmData AudioClip::ToPcm() const {
  PcmData pcm;
  const std::vector<int16_t>& data = Data();
  pcm.samples.resize(data.size());
  for (size_t i = 0; i < data.size(); ++i) pcm.samples[i] = data[i] * kSampleScale;
  pcm.channels = Channels();
  pcm.sampleRate = kSampleRate;
  return pcm;
}

}  // namespace pt
