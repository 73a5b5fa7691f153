/*
 * Checks sound data on its way from file bytes to a playable clip: WAV decoding and encoding, the
 * errors for broken input, and the length and channels of the finished AudioClip. WavBytes builds
 * small files in memory from chosen header fields, including combinations a decoder must refuse.
 * The decoders fill a PcmData, or return false with an error text. Clip lengths are counted in
 * frames at the 48 kHz mixing rate, whatever rate the source had.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PcmData.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// A WAV file's bytes: a format chunk, optional extra chunk before the data, and the data.
std::vector<uint8_t> WavBytes(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                              const std::vector<uint8_t>& data, bool junkChunk = false) {
  // Values go in with the host's byte order, so the result is a valid WAV on a little-endian
  // machine. Without the extra chunk the layout is fixed: 12 bytes of RIFF header, 24 of format
  // chunk, 8 of data header, then the samples at offset 44.
  std::vector<uint8_t> out;
  auto put = [&](const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  auto put16 = [&](uint16_t v) { put(&v, 2); };
  auto put32 = [&](uint32_t v) { put(&v, 4); };
  put("RIFF", 4);
  // Placeholder: the total is known only at the end, where it is patched in at offset 4.
  put32(0);
  put("WAVE", 4);
  put("fmt ", 4);
  put32(16);
  put16(format);
  put16(channels);
  put32(rate);
  put32(rate * channels * bits / 8);
  put16(static_cast<uint16_t>(channels * bits / 8));
  put16(bits);
  if (junkChunk) {
    put("LIST", 4);
    // The chunk states 3 bytes but takes up 4. A decoder that skips only the stated length would
    // look for the data chunk one byte too early.
    put32(3);
    put("abc\0", 4);  // odd length plus its pad byte
  }
  put("data", 4);
  put32(static_cast<uint32_t>(data.size()));
  put(data.data(), data.size());
  uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  std::memcpy(&out[4], &riff, 4);
  return out;
}

TEST(ClipTest, LengthOfClipsMadeInCode) {
  struct Case {
    size_t samples;
    int channels, rate;
    size_t frames;
    int clipChannels;
  } cases[] = {
      {48000, 1, 48000, 48000, 1},  // one second mono
      {96000, 2, 48000, 48000, 2},  // one second stereo
      {24000, 1, 24000, 48000, 1},  // resampled to the mixing rate
      {44100, 1, 44100, 48000, 1},
      {5 * 4800, 5, 48000, 4800, 1},  // odd channel counts fold to mono
  };
  for (const Case& c : cases) {
    // The sample count covers all channels together: 5 * 4800 values in 5 channels are 4800
    // frames.
    auto clip = AudioClip::Create("c", std::vector<float>(c.samples, 0.25f), c.channels, c.rate);
    EXPECT_EQ(clip->Frames(), c.frames) << c.samples << " @" << c.rate;
    EXPECT_EQ(clip->Channels(), c.clipChannels);
    EXPECT_NEAR(clip->Length(), c.frames / 48000.0, 1e-6);
    // Asking a mono clip for channel 1 must give the same level as channel 0. The middle frame
    // keeps clear of the ends, where resampling has fewer neighbours to work with.
    EXPECT_FLOAT_EQ(clip->Sample(c.frames / 2, 1), 0.25f);
  }
}

// Eight-bit WAV samples are unsigned around 128, so 192 reads as (192 - 128) / 128 = 0.5 and 96 as
// -0.25. The wider integers are signed and little-endian, and format 3 is floating point.
TEST(ClipTest, DecodesEveryPcmWavFormat) {
  // Half scale, then negative quarter scale, in each encoding.
  struct Case {
    uint16_t format, bits;
    std::vector<uint8_t> data;
  } cases[] = {
      {1, 8, {192, 96}},
      {1, 16, {0x00, 0x40, 0x00, 0xE0}},
      {1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}},
      {1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xE0}},
      {3, 32, {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBE}},
  };
  for (const Case& c : cases) {
    for (bool junk : {false, true}) {
      auto bytes = WavBytes(c.format, 1, 48000, c.bits, c.data, junk);
      PcmData pcm;
      std::string error;
      ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm, error)) << c.bits << ": " << error;
      ASSERT_EQ(pcm.Frames(), 2u) << c.bits;
      EXPECT_NEAR(pcm.samples[0], 0.5f, 1e-6) << c.bits;
      EXPECT_NEAR(pcm.samples[1], -0.25f, 1e-6) << c.bits;
    }
  }
}

TEST(ClipTest, SixteenBitRoundTripAndStereoOrder) {
  PcmData pcm;
  pcm.channels = 2;
  pcm.sampleRate = 22050;
  pcm.samples = {0.5f, -0.5f, 1.5f, -2.0f};  // out of range values are clamped
  auto bytes = EncodeWav16(pcm);
  ASSERT_EQ(bytes.size(), 44u + 8u);
  PcmData back;
  std::string error;
  ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.sampleRate, 22050);
  std::vector<float> expected = {0.5f, -0.5f, 1.0f, -1.0f};
  // The tolerance is a little over one 16-bit step (1/32768), so full scale may come back as
  // 32767/32768. Opposite signs in the first frame would reveal swapped channels.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(back.samples[i], expected[i], 1.0 / 32000);
}

TEST(ClipTest, BrokenFilesGiveClearErrors) {
  auto good = WavBytes(1, 1, 48000, 16, {0, 0});
  // The first 36 bytes end right after the format chunk, before the data chunk's header.
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> noFormat = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "unknown sound format"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "unknown sound format"},
      {"no format", noFormat, "no format chunk"},
      {"no data", noData, "no data chunk"},
      {"adpcm", WavBytes(2, 1, 48000, 4, {0, 0}), "unsupported sample format 2"},
      {"no channels", WavBytes(1, 0, 48000, 16, {0, 0}), "bad channel count"},
      {"ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6}, "broken Ogg Vorbis data"},
  };
  for (const Case& c : cases) {
    PcmData pcm;
    std::string error;
    EXPECT_FALSE(DecodeAudio(c.bytes.data(), c.bytes.size(), pcm, error)) << c.what;
    // Only part of the message is matched, so wording around it may change without breaking the
    // test.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ClipTest, TruncatedDataKeepsTheWholeFrames) {
  auto bytes = WavBytes(1, 2, 48000, 16, {0, 0x40, 0, 0x40, 0, 0x40, 0, 0x40});
  // A stereo 16-bit frame takes 4 bytes. Of the 8 data bytes 5 remain, which is one whole frame
  // and a stray byte, while the chunk header still claims 8.
  bytes.resize(bytes.size() - 3);  // the second frame is cut short
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm, error)) << error;
  EXPECT_EQ(pcm.Frames(), 1u);
}

TEST(ClipTest, LoadFileNamesTheFile) {
  std::string folder = TempFolder();
  std::string error;
  EXPECT_EQ(AudioClip::LoadFile(folder + "/missing.wav", "x", error), nullptr);
  EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;

  std::string bad = folder + "/bad.ogg";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // LoadFile opens the path.
  std::ofstream(bad) << "OggS but not really";
  EXPECT_EQ(AudioClip::LoadFile(bad, "x", error), nullptr);
  EXPECT_NE(error.find("bad.ogg"), std::string::npos) << error;

  // 32000 bytes are 16000 mono frames of 2 bytes, one second at 16 kHz. The length must survive
  // resampling to the mixing rate.
  auto bytes = WavBytes(1, 1, 16000, 16, std::vector<uint8_t>(32000, 0));  // one second
  std::string good = folder + "/good.wav";
  std::ofstream(good, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto clip = AudioClip::LoadFile(good, "Good", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Name(), "Good");
  EXPECT_NEAR(clip->Length(), 1.0f, 1e-4);
}

}  // namespace
}  // namespace pt::test
