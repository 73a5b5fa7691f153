#include "engine/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace pt {

AudioLimiter::AudioLimiter(int sampleRate)
    : release_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)))) {}

void AudioLimiter::Process(float* frames, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    float& left = frames[2 * i];
    float& right = frames[2 * i + 1];
    if (!std::isfinite(left)) left = 0;
    if (!std::isfinite(right)) right = 0;
    // The last hundredth of a decibel snaps back, so the gain really returns to 1.
    if (gain_ < 1) gain_ = gain_ > 0.9999f ? 1.0f : gain_ + (1 - gain_) * release_;
    float peak = std::max(std::abs(left), std::abs(right)) * gain_;
    if (peak > 1) gain_ /= peak;
    if (gain_ < 1) {
      left = std::clamp(left * gain_, -1.0f, 1.0f);
      right = std::clamp(right * gain_, -1.0f, 1.0f);
    }
  }
}

}  // namespace pt
