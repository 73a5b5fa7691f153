#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pt {

// Decoded sound: interleaved float samples in -1..1, or the 16-bit samples themselves.
struct PcmData {
  std::vector<float> samples;
  // With `prefer16` set before decoding, plain 16-bit WAV data (every cached render) lands here
  // as it is stored, instead of in `samples`: half the memory, and no conversion.
  std::vector<int16_t> samples16;
  bool prefer16 = false;
  int channels = 1;
  int sampleRate = 48000;

  size_t Frames() const {
    return channels > 0 ? (samples16.empty() ? samples.size() : samples16.size()) / channels : 0;
  }
};

// RIFF/WAVE: 8, 16, 24 and 32-bit integer PCM and 32-bit float, any channel count (more than
// two are folded to stereo). False with `error` filled for anything else.
bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string& error);
// Ogg Vorbis through stb_vorbis.
bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmData& out, std::string& error);
// Picks the decoder from the file's first bytes.
bool DecodeAudio(const uint8_t* data, size_t size, PcmData& out, std::string& error);
bool DecodeAudioFile(const std::string& path, PcmData& out, std::string& error);

// 16-bit PCM WAV bytes of `pcm` (samples are clamped to -1..1).
std::vector<uint8_t> EncodeWav16(const PcmData& pcm);
bool WriteWav16File(const std::string& path, const PcmData& pcm, std::string& error);

// Linear-interpolation resampling to `rate` (used once at load, so clips mix at the device rate).
PcmData Resample(const PcmData& in, int rate);

}  // namespace pt
