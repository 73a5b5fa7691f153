/*
 * Passes stereo frames through a fixed buffer using two running counts of frames, wrapped to the
 * capacity just when they address the buffer, so write minus read is the fill level and a full
 * ring differs from an empty one.
 */
#include "engine/audio/AudioRing.h"

#include <algorithm>
#include <cstring>

namespace pt {

AudioRing::AudioRing(size_t capacityFrames)
    : data_(std::max<size_t>(capacityFrames, 1) * 2, 0.0f),
      capacity_(std::max<size_t>(capacityFrames, 1)) {}

size_t AudioRing::Queued() const {
  return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

size_t AudioRing::Push(const float* frames, size_t count) {
  size_t write = write_.load(std::memory_order_relaxed);
  size_t read = read_.load(std::memory_order_acquire);
  size_t n = std::min(count, capacity_ - (write - read));
  for (size_t done = 0; done < n;) {
    size_t at = (write + done) % capacity_;
    // With capacity 8, a start at 6 and 5 frames to copy, the first run is 2 and the second is 3
    // from index 0.
    size_t run = std::min(n - done, capacity_ - at);
    std::memcpy(&data_[at * 2], frames + done * 2, run * 2 * sizeof(float));
    done += run;
  }
  // Stored after the copies, so a consumer that sees the new count also sees the samples.
  write_.store(write + n, std::memory_order_release);
  return n;
}

size_t AudioRing::Pop(float* frames, size_t count) {
  size_t read = read_.load(std::memory_order_relaxed);
  size_t write = write_.load(std::memory_order_acquire);
  size_t n = std::min(count, write - read);
  for (size_t done = 0; done < n;) {
    size_t at = (read + done) % capacity_;
    size_t run = std::min(n - done, capacity_ - at);
    std::memcpy(frames + done * 2, &data_[at * 2], run * 2 * sizeof(float));
    done += run;
  }
  read_.store(read + n, std::memory_order_release);
  return n;
}

}  // namespace pt
