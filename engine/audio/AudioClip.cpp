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

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, PcmData pcm) {
  if (pcm.channels != 1 && pcm.channels != 2) {
    // Fold anything else to mono rather than misreading the interleaving.
    PcmData mono;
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
  if (pcm.sampleRate <= 0) pcm.sampleRate = kSampleRate;
  if (pcm.sampleRate != kSampleRate) pcm = Resample(pcm, kSampleRate);
  for (float& s : pcm.samples)
    if (!std::isfinite(s)) s = 0;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = pcm.channels;
  clip->frames_ = pcm.Frames();
  pcm.samples.resize(clip->frames_ * clip->channels_);
  clip->samples_ = std::move(pcm.samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name,
                                               std::string& error) {
  PcmData pcm;
  if (!DecodeAudioFile(path, pcm, error)) return nullptr;
  return FromPcm(std::move(name), std::move(pcm));
}

PcmData AudioClip::ToPcm() const {
  PcmData pcm;
  pcm.samples = samples_;
  pcm.channels = channels_;
  pcm.sampleRate = kSampleRate;
  return pcm;
}

}  // namespace pt
