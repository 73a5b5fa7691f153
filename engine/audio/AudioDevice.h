#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioRing.h"

namespace pt {

// The machine's sound output through SDL: 48 kHz float stereo. The game's thread pushes each
// frame's mix; SDL's thread only drains the ring (it never sees a scene object). Starts (and
// restarts after running dry) once a little sound is queued, so frame-time jitter does not
// crackle; keeps at most a fixed latency, dropping what would go beyond it.
class AudioDevice {
 public:
  static constexpr size_t kPrimeFrames = 2400;  // 50 ms queued before sound starts
  static constexpr size_t kMaxLatency = 9600;   // 200 ms, or two device buffers if more
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool Open(int sampleRate, std::string& error);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // The driver SDL chose ("pulseaudio", "alsa", "dummy"...).
  const std::string& Driver() const { return driver_; }

  void Push(const float* frames, size_t count);
  size_t Queued() const { return ring_.Queued(); }
  // The most that is kept queued: kMaxLatency, or two of the device's buffers when SDL chose
  // larger ones (so a single request can always be met).
  size_t MaxLatency() const { return maxLatency_; }
  // Frames the device has played (silence while priming included) and times it ran dry.
  uint64_t PlayedFrames() const { return played_.load(std::memory_order_relaxed); }
  uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Fill(float* out, size_t frames);

  uint32_t device_ = 0;
  bool subsystem_ = false;
  std::string driver_;
  AudioRing ring_;
  size_t maxLatency_ = kMaxLatency;
  bool priming_ = true;  // touched by the device thread only
  std::atomic<uint64_t> played_{0}, underruns_{0};
};

}  // namespace pt
