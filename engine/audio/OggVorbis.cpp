/*
 * Decodes a whole in-memory Ogg Vorbis stream into interleaved float samples, keeping mono as mono
 * and folding more than two channels down to stereo.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/audio/PcmData.h"

// The system's stb package ships the decoder compiled; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace pt {

bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmData& out, std::string& error) {
  // stb_vorbis takes the length as an int, so a larger size must be refused before the cast below.
  if (size > static_cast<size_t>(0x7FFFFFFF)) {
    error = "Ogg Vorbis file too large";
    return false;
  }
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &decoded);
  if (frames < 0 || !decoded || channels <= 0 || rate <= 0) {
    std::free(decoded);
    error = "broken Ogg Vorbis data";
    return false;
  }
  // Mono stays 1, everything else becomes 2.
  int outChannels = channels == 1 ? 1 : 2;
  out.channels = outChannels;
  out.sampleRate = rate;
  out.samples.assign(static_cast<size_t>(frames) * outChannels, 0.0f);
  for (int f = 0; f < frames; ++f) {
    const short* frame = decoded + static_cast<size_t>(f) * channels;
    if (channels <= 2) {
      for (int c = 0; c < outChannels; ++c)
        out.samples[static_cast<size_t>(f) * outChannels + c] = frame[c] / 32768.0f;
    } else {
      float l = 0, r = 0;
      for (int c = 0; c < channels; ++c) (c % 2 == 0 ? l : r) += frame[c] / 32768.0f;
      // Even channels go left, odd ones right. With 6 channels each side sums three, and 2/6 turns
      // that sum into their average.
      float norm = 2.0f / channels;
      out.samples[static_cast<size_t>(f) * 2] = std::clamp(l * norm, -1.0f, 1.0f);
      out.samples[static_cast<size_t>(f) * 2 + 1] = std::clamp(r * norm, -1.0f, 1.0f);
    }
  }
  // The decoder allocates this buffer with malloc and leaves freeing it to the caller.
  std::free(decoded);
  return true;
}

}  // namespace pt
