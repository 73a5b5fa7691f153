/*
 * Records the engine's audio mix to WAV files and checks their headers, sizes and decoded samples.
 * The tests run engines from HeadlessConfig, start a capture on the AudioSystem, step frames and,
 * where the capture succeeds, read the file back from disk. One engine frame adds 1600 stereo
 * frames at 48 kHz, a thirtieth of a second, so a file should hold 44 header bytes plus engine
 * frames × 1600 × 4. Reading has to wait until the capture is finished or its engine destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// A file that cannot be opened gives an empty vector rather than an error, so the size checks in
// the tests are what catch it.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copying with memcpy allows a field at any offset, aligned or not. The bytes are taken in host
// order, which matches WAV's little-endian fields on a little-endian machine. There is no bounds
// check, so assert the size first.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, &b[at], 2);
  return v;
}

TEST(CaptureTest, TheWholeRunAsSixteenBitStereo) {
  std::string path = TempFolder() + "/run.wav";
  std::string error;
  {
    Engine engine(HeadlessConfig());
    auto& audio = engine.GetService<AudioSystem>();
    ASSERT_TRUE(audio.StartCapture(path, error)) << error;
    // A second start is refused while a capture runs, and the first must carry on unharmed: the
    // sizes below count all its frames.
    EXPECT_FALSE(audio.StartCapture(path, error));
    auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = ConstantClip(0.5, 0.5f);
    source->panStereo = 1;  // right only
    // Ten frames pass before Play, so the half-second clip spans about 0.333 s to 0.833 s of the
    // file. The samples checked at 0.2, 0.5 and 0.9 s fall before, inside and after it.
    engine.RunFrames(10);
    source->Play();
    engine.RunFrames(80);
    ASSERT_TRUE(audio.FinishCapture(error)) << error;
  }
  auto bytes = ReadAll(path);
  ASSERT_EQ(bytes.size(), 44u + 90u * 1600u * 4u);
  EXPECT_EQ(std::memcmp(&bytes[0], "RIFF", 4), 0);
  // The RIFF size leaves out its own tag and length field, which are eight bytes.
  EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::memcmp(&bytes[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(U16(bytes, 20), 1);  // integer PCM
  EXPECT_EQ(U16(bytes, 22), 2);
  EXPECT_EQ(U32(bytes, 24), 48000u);
  EXPECT_EQ(U32(bytes, 28), 48000u * 4);
  EXPECT_EQ(U16(bytes, 34), 16);
  EXPECT_EQ(std::memcmp(&bytes[36], "data", 4), 0);
  EXPECT_EQ(U32(bytes, 40), 90u * 1600u * 4u);

  PcmData pcm;
  ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm, error)) << error;
  // Samples are interleaved, so at(0.5, 1) reads index 24000 * 2 + 1 = 48001, the right channel.
  auto at = [&](double seconds, int channel) {
    return pcm.samples[static_cast<size_t>(seconds * 48000) * 2 + channel];
  };
  EXPECT_EQ(at(0.2, 1), 0.0f);          // before the clip
  EXPECT_NEAR(at(0.5, 1), 0.5f, 1e-4);  // during it, on the right
  EXPECT_EQ(at(0.5, 0), 0.0f);
  EXPECT_EQ(at(0.9, 1), 0.0f);  // after its half second
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// A little scene's sound: a looping engine moving past the listener, barks and coins as
// one-shots, a level change through the mixer and a sound cut off mid-way.
std::vector<uint8_t> CaptureScene(const std::string& dataPath, const std::string& path) {
  EngineConfig config = HeadlessConfig();
  config.dataPath = dataPath;
  Engine engine(config);
  auto& audio = engine.GetService<AudioSystem>();
  std::string error;
  // EXPECT is needed here: ASSERT returns without a value, which does not compile in a function
  // returning a vector.
  EXPECT_TRUE(audio.StartCapture(path, error)) << error;
  engine.CreateObject("Ear")->AddComponent<AudioListener>();
  GameObject* boat = engine.CreateObject("Boat");
  auto* motor = boat->AddComponent<AudioSource>();
  motor->clip = audio.LoadClip("Audio/BoatEngine");
  motor->loop = true;
  motor->spatialBlend = 1;
  motor->minDistance = 2;
  motor->outputAudioMixerGroup = audio.MainMixer()->FindGroup("SFX");
  motor->Play();
  auto* dog = engine.CreateObject("Dog")->AddComponent<AudioSource>();
  for (int frame = 0; frame < 45; ++frame) {
    // x goes from -20 to 24, one unit a frame, and crosses 0 at frame 20, just as the mixer level
    // drops.
    boat->GetTransform().SetPosition(Vec3(-20 + frame, 0, 3));
    if (frame % 10 == 2) dog->PlayOneShot(audio.LoadClip("Audio/Bark"), 0.8f);
    if (frame == 7) dog->PlayOneShot(audio.LoadClip("Audio/Coins"));
    if (frame == 20) audio.MainMixer()->SetFloat("SoundVolume", -12);
    if (frame == 30) motor->Stop();
    engine.Frame();
  }
  EXPECT_TRUE(audio.FinishCapture(error)) << error;
  return ReadAll(path);
}

TEST(CaptureTest, TheSameRunGivesTheSameFile) {
  // The first run renders the sounds into the data folder, the second reads them back.
  std::string data = TempFolder();
  std::vector<uint8_t> first = CaptureScene(data, TempFolder() + "/first.wav");
  std::vector<uint8_t> second = CaptureScene(data, TempFolder() + "/second.wav");
  ASSERT_EQ(first.size(), 44u + 45u * 1600u * 4u);
  EXPECT_TRUE(first == second);
  // And it is not silence.
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(DecodeWav(first.data(), first.size(), pcm, error)) << error;
  float peak = 0;
  for (float x : pcm.samples) peak = std::max(peak, std::abs(x));
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 1.0f);
}

TEST(CaptureTest, EndedByTheSystemWhenNotFinished) {
  std::string path = TempFolder() + "/unfinished.wav";
  std::string error;
  {
    Engine engine(HeadlessConfig());
    ASSERT_TRUE(engine.GetService<AudioSystem>().StartCapture(path, error)) << error;
    engine.RunFrames(3);
  }
  // The engine has left its scope with the capture still open, so its teardown must have completed
  // the file with all three frames.
  EXPECT_EQ(ReadAll(path).size(), 44u + 3u * 1600u * 4u);
}

TEST(CaptureTest, UnwritablePlaceIsReported) {
  Engine engine(HeadlessConfig());
  auto& audio = engine.GetService<AudioSystem>();
  std::string error;
  EXPECT_FALSE(audio.StartCapture(TempFolder() + "/no/such/folder/run.wav", error));
  EXPECT_NE(error.find("run.wav"), std::string::npos) << error;
  // Nothing was started, so there is nothing to finish and this fails too.
  EXPECT_FALSE(audio.FinishCapture(error));
  engine.RunFrames(2);  // mixing goes on without a capture
  EXPECT_EQ(audio.MixedFrames(), 3200);
}

}  // namespace
}  // namespace pt::test
