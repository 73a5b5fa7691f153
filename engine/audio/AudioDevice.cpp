/*
 * Carries the mix from the game's thread to SDL's audio thread through a ring buffer. Push fills
 * the ring up to a latency limit, and SDL calls Callback, which hands its buffer to Fill to drain
 * the ring or write silence. Open prepares the shared state while the device is still paused, then
 * starts it.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace pt {

AudioDevice::AudioDevice() : ring_(16384) {}

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::Open(int sampleRate, std::string& error) {
  if (IsOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  // Remembered so Close balances this SDL initialisation exactly once.
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  priming_ = true;
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = std::string("cannot open the sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  // A 6000-frame device buffer raises the limit from 9600 to 12000, subject to the ring's
  // capacity.
  maxLatency_ = std::min(ring_.Capacity(),
                         std::max<size_t>(kMaxLatency, 2 * static_cast<size_t>(have.samples)));
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  if (device_ != 0) {
    // The device goes first because its callback uses this object and the ring.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void AudioDevice::Push(const float* frames, size_t count) {
  if (!IsOpen()) return;
  size_t queued = ring_.Queued();
  if (queued >= maxLatency_) return;
  // With 9500 frames queued and a limit of 9600, a push of 800 keeps its first 100.
  ring_.Push(frames, std::min(count, maxLatency_ - queued));
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  device->Fill(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
}

void AudioDevice::Fill(float* out, size_t frames) {
  size_t got = 0;
  // The threshold covers at least one whole request, but is capped at maxLatency_: Push never
  // queues more, so a higher one would keep the device silent forever.
  if (priming_ && ring_.Queued() >= std::min(std::max(kPrimeFrames, frames), maxLatency_))
    priming_ = false;
  if (!priming_) {
    got = ring_.Pop(out, frames);
    // A short read plays what there is, then waits for a fresh reserve instead of stuttering on
    // each small push.
    if (got < frames) {
      priming_ = true;
      underruns_.fetch_add(1, std::memory_order_relaxed);
    }
  }
  std::memset(out + got * 2, 0, (frames - got) * 2 * sizeof(float));
  played_.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace pt
