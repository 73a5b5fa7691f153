/*
 * Converts between sound files held as bytes and PcmData, and changes sample rates. Loading a file
 * reads it whole, picks a decoder from the first four bytes and hands over the buffer; the WAV
 * decoder first walks the chunks, then checks the format, and only then converts samples. Saving
 * goes the other way: a complete 16-bit WAV image is built in memory and then written out.
 * Decoding and writing report failure by returning false with a message in the caller's error
 * string, and no state is kept between calls.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/audio/PcmData.h"

namespace pt {
namespace {

// Assembles the value byte by byte, low byte first, so it works at odd addresses and on a host of
// either byte order.
uint16_t Read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Converts one little-endian sample to float. The caller guarantees bits / 8 readable bytes at p
// and a depth of 8, 16, 24 or 32; any other depth would fall into the 32-bit case.
float SampleAt(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // Clamping alone would let NaN through, so non-finite values become silence first.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about
      // 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Read16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the sign bit lands in bit 31; shifting
      // back down by 8 then extends the sign. Bytes 00 00 80 become 0x80000000, then -8388608,
      // then -1.0.
      int32_t v =
          static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24));
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default:
      // Divides as double, because a float cannot hold all 32-bit integers exactly; rounding
      // happens once, at the end.
      return static_cast<float>(static_cast<int32_t>(Read32(p)) / 2147483648.0);
  }
}

}  // namespace

// Nothing in out is changed until every check has passed, so a failed call leaves its previous
// contents alone.
bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    size_t length = Read32(chunk + 4);
    size_t bodyStart = pos + 8;
    // Cannot wrap below zero, since the loop condition guarantees a full 8-byte chunk header.
    size_t available = size - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 15 of the body, hence the minimum of 16.
      if (length < 16 || length > available) {
        error = "broken format chunk";
        return false;
      }
      format = Read16(chunk + 8);
      channels = Read16(chunk + 10);
      rate = Read32(chunk + 12);
      blockAlign = Read16(chunk + 20);
      bits = Read16(chunk + 22);
      // An extensible header keeps the actual format code in the first two bytes of its sub-format
      // field, at body offset 24, so 26 bytes are needed.
      if (format == kFormatExtensible && length >= 26) format = Read16(chunk + 32);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Only remembered here and converted after the loop, so the format chunk may also come after
      // the data.
      samples = data + bodyStart;
      // Streams written without a final length say 0 or too much: take what is there.
      sampleBytes = (length == 0 || length > available) ? available : length;
    }
    if (length > available) break;
    // Chunks are padded to an even size: a length of 5 moves on by 6.
    pos = bodyStart + length + (length & 1);
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  if (!samples) {
    error = "no data chunk";
    return false;
  }
  bool isFloat = format == kFormatFloat;
  bool supported =
      (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
      (isFloat && bits == 32);
  if (!supported) {
    error = "unsupported sample format " + std::to_string(format) + " with " +
            std::to_string(bits) + " bits";
    return false;
  }
  if (channels == 0 || rate < 1000 || rate > 384000) {
    error = "bad channel count or sample rate";
    return false;
  }
  int bytesPerSample = bits / 8;
  if (blockAlign < channels * bytesPerSample)
    blockAlign = static_cast<uint16_t>(channels * bytesPerSample);
  // Integer division drops an incomplete last frame: 10 bytes at 4 per frame give 2 frames.
  size_t frames = sampleBytes / blockAlign;
  int outChannels = channels == 1 ? 1 : 2;
  out.channels = outChannels;
  out.sampleRate = static_cast<int>(rate);
  out.samples.clear();
  out.samples16.clear();
  // With prefer16 set, tightly packed 16-bit mono or stereo stays as integers: only samples16 is
  // filled and samples remains empty.
  if (out.prefer16 && bits == 16 && !isFloat && channels <= 2 && blockAlign == channels * 2) {
    out.samples16.resize(frames * channels);
    for (size_t i = 0; i < out.samples16.size(); ++i)
      out.samples16[i] = static_cast<int16_t>(Read16(samples + 2 * i));
    return true;
  }
  out.samples.assign(frames * outChannels, 0.0f);
  if (bits == 16 && !isFloat && channels <= 2 && blockAlign == channels * 2) {
    // The common case (and every cached render): one straight pass.
    size_t count = frames * channels;
    for (size_t i = 0; i < count; ++i)
      out.samples[i] = static_cast<int16_t>(Read16(samples + 2 * i)) / 32768.0f;
    return true;
  }
  for (size_t f = 0; f < frames; ++f) {
    const uint8_t* frame = samples + f * blockAlign;
    if (channels <= 2) {
      for (int c = 0; c < outChannels; ++c)
        out.samples[f * outChannels + c] = SampleAt(frame + c * bytesPerSample, bits, isFloat);
    } else {
      // Surround files: even channels to the left, odd to the right.
      float l = 0, r = 0;
      for (int c = 0; c < channels; ++c) {
        float s = SampleAt(frame + c * bytesPerSample, bits, isFloat);
        (c % 2 == 0 ? l : r) += s;
      }
      // Averages each side when the channels split evenly: six channels put three on each side,
      // scaled by 1/3. With three, the left gets two and the right one, both scaled by 2/3, so a
      // full-scale left reaches 1.33 and needs the clamp.
      float norm = 2.0f / channels;
      out.samples[f * 2] = std::clamp(l * norm, -1.0f, 1.0f);
      out.samples[f * 2 + 1] = std::clamp(r * norm, -1.0f, 1.0f);
    }
  }
  return true;
}

// Reads the float samples only; samples16 is not consulted.
std::vector<uint8_t> EncodeWav16(const PcmData& pcm) {
  uint16_t channels = static_cast<uint16_t>(std::max(1, pcm.channels));
  uint32_t dataBytes = static_cast<uint32_t>(pcm.Frames() * channels * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size excludes its own 8-byte preamble: the 44 header bytes less 8, plus the data.
  // 16-bit data is always even in length, so no pad byte is needed.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(pcm.sampleRate));
  Put32(out, static_cast<uint32_t>(pcm.sampleRate) * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  size_t count = pcm.Frames() * channels;
  size_t at = out.size();
  out.resize(at + count * 2);
  for (size_t i = 0; i < count; ++i) {
    // Scaling by 32767 keeps +1.0 inside int16 range; -1.0 becomes -32767.
    float s = std::isfinite(pcm.samples[i]) ? std::clamp(pcm.samples[i], -1.0f, 1.0f) : 0.0f;
    auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f)));
    out[at + 2 * i] = static_cast<uint8_t>(v & 0xFF);
    out[at + 2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  return out;
}

bool WriteWav16File(const std::string& path, const PcmData& pcm, std::string& error) {
  std::vector<uint8_t> bytes = EncodeWav16(pcm);
  // Written beside the target and renamed, so a reader never sees half a file.
  std::string temp = path + ".part";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot write " + path;
      return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      error = "cannot write " + path;
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Goes by the leading signature, not by a file name; input shorter than four bytes is reported as
// unknown.
bool DecodeAudio(const uint8_t* data, size_t size, PcmData& out, std::string& error) {
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, out, error);
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
    return DecodeOggVorbis(data, size, out, error);
  error = "unknown sound format (expected WAV or Ogg Vorbis)";
  return false;
}

bool DecodeAudioFile(const std::string& path, PcmData& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  // Read in one piece: music files run to megabytes, and byte-wise stream reading would
  // cost more than the decoding.
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  // tellg returns -1 on failure. An empty file passes here and is rejected by DecodeAudio.
  if (size < 0 || !file) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read " + path;
    return false;
  }
  if (!DecodeAudio(bytes.data(), bytes.size(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Linear interpolation between neighbouring frames, channel by channel, on the float samples.
PcmData Resample(const PcmData& in, int rate) {
  // Returning early for empty input also keeps inFrames - 1 below from wrapping round.
  if (in.sampleRate == rate || in.Frames() == 0) {
    PcmData copy = in;
    copy.sampleRate = rate;
    return copy;
  }
  PcmData out;
  out.channels = in.channels;
  out.sampleRate = rate;
  size_t inFrames = in.Frames();
  auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) * rate / in.sampleRate);
  out.samples.resize(outFrames * in.channels);
  double step = static_cast<double>(in.sampleRate) / rate;
  for (size_t f = 0; f < outFrames; ++f) {
    double src = f * step;
    auto i0 = static_cast<size_t>(src);
    // From 22050 to 44100 Hz the step is 0.5, so output frame 3 lies halfway between input frames
    // 1 and 2. Past the last input frame there is no neighbour, so that frame is held.
    size_t i1 = std::min(i0 + 1, inFrames - 1);
    auto t = static_cast<float>(src - static_cast<double>(i0));
    for (int c = 0; c < in.channels; ++c) {
      float a = in.samples[i0 * in.channels + c];
      float b = in.samples[i1 * in.channels + c];
      out.samples[f * in.channels + c] = a + (b - a) * t;
    }
  }
  return out;
}

}  // namespace pt
