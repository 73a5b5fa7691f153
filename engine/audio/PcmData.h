#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pt {

// Decoded sound: interleaved float samples in -1..1.
struct PcmData {
  std::vector<float> samples;
  int channels = 1;
  int sampleRate = 48000;

  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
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
