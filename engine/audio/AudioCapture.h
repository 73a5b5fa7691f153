#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace pt {

// Writes mixed sound to a 16-bit stereo WAV file as it is made, so a long run needs no memory
// for it. The file is written beside its final name (links followed) and moved there when
// finished, so a reader never sees a half-written one and a failure leaves nothing behind; a
// FIFO or a device is written through (see engine/core/OutputFile.h).
class AudioCapture {
 public:
  ~AudioCapture();

  bool Start(const std::string& path, int sampleRate, std::string& error);
  // Interleaved stereo floats; samples are clamped to -1..1.
  void Write(const float* frames, size_t count);
  bool Finish(std::string& error);
  bool Active() const { return file_ != nullptr; }
  uint64_t Frames() const { return frames_; }
  const std::string& Path() const { return path_; }

 private:
  bool WriteHeader();
  std::FILE* file_ = nullptr;
  std::string path_, target_, temp_;
  bool direct_ = false;
  int rate_ = 48000;
  uint64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace pt
