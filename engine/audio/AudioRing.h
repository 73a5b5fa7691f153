#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

namespace pt {

// Single-producer, single-consumer ring of interleaved stereo frames: the main thread pushes
// each frame's mix, the sound device's thread pops. No locks; each side owns one index.
class AudioRing {
 public:
  explicit AudioRing(size_t capacityFrames);

  // Producer side. Copies what fits and returns how many frames that was.
  size_t Push(const float* frames, size_t count);
  // Consumer side. Copies up to `count` frames and returns how many there were.
  size_t Pop(float* frames, size_t count);
  // Frames waiting (exact on the consumer side, a lower bound on the producer's).
  size_t Queued() const;
  size_t Capacity() const { return capacity_; }

 private:
  std::vector<float> data_;
  size_t capacity_;
  std::atomic<size_t> write_{0};  // frames ever pushed
  std::atomic<size_t> read_{0};   // frames ever popped
};

}  // namespace pt
