#pragma once
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace pt::test {

// A clip of constant level: the mix then reads back as gain × level, sample for sample.
inline AudioClipPtr ConstantClip(double seconds, float level = 0.5f,
                                 const char* name = "Constant") {
  auto frames = static_cast<size_t>(std::llround(seconds * AudioClip::kSampleRate));
  return AudioClip::Create(name, std::vector<float>(frames, level));
}

// Largest absolute sample of one channel (0 left, 1 right) of an interleaved stereo block.
inline float PeakOf(const std::vector<float>& block, int channel) {
  float peak = 0;
  for (size_t i = channel; i < block.size(); i += 2) peak = std::max(peak, std::abs(block[i]));
  return peak;
}

// The channel's last sample: past any ramp at the start of the block.
inline float Settled(const std::vector<float>& block, int channel) {
  return block.size() < 2 ? 0.0f : block[block.size() - 2 + channel];
}

}  // namespace pt::test
