#pragma once
#include <cstddef>

namespace pt {

// Keeps the final mix within -1..1 without flattening wave tops. When the sum of many sounds
// (music under an explosion, a crash and a bark) goes over full scale, the gain drops at once
// to just what fits and then recovers smoothly, so an overload costs a moment of lower level
// instead of the buzz of clipped waves. Both channels share one gain, so nothing jumps sideways.
// Below full scale it does nothing at all.
class AudioLimiter {
 public:
  static constexpr double kReleaseSeconds = 0.15;

  explicit AudioLimiter(int sampleRate);
  // Interleaved stereo, in place. Non-numbers become silence.
  void Process(float* frames, size_t count);
  float Gain() const { return gain_; }

 private:
  float release_;  // share of the way back to 1 per frame
  float gain_ = 1;
};

}  // namespace pt
