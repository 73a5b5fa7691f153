/*
 * Checks the way from the mix to a sound device: first the ring buffer that queues stereo frames,
 * then a whole engine playing through SDL. The ring counts in frames of two floats, and the
 * engine's clock must not depend on a device being open.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioRing.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

TEST(DeviceTest, RingKeepsOrderAcrossItsEnd) {
  AudioRing ring(8);
  std::vector<float> in(2 * 20), out(2 * 20);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i);
  EXPECT_EQ(ring.Push(in.data(), 5), 5u);
  EXPECT_EQ(ring.Pop(out.data(), 3), 3u);
  // Five pushed less three popped leaves two queued, so six of the eight places are free. Frames 5
  // to 10 go in, past the end of the storage.
  EXPECT_EQ(ring.Push(in.data() + 10, 10), 6u);  // only room for six
  EXPECT_EQ(ring.Queued(), 8u);
  EXPECT_EQ(ring.Pop(out.data() + 6, 20), 8u);
  std::vector<float> expected;
  for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
    for (int c = 0; c < 2; ++c) expected.push_back(static_cast<float>(f * 2 + c));
  out.resize(expected.size());
  EXPECT_EQ(out, expected);
  EXPECT_EQ(ring.Pop(out.data(), 1), 0u);
}

// SDL's dummy driver stands in for a sound card: opening, playing and closing must work and
// leave the mix (and so playback timing) exactly as without a device.
TEST(DeviceTest, PlaysThroughSdlAndKeepsTheEnginesClock) {
  // Must come before OpenDevice, as SDL reads the variable when its audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine(HeadlessConfig());
  auto& audio = engine.GetService<AudioSystem>();
  std::string error;
  ASSERT_TRUE(audio.OpenDevice(error)) << error;
  EXPECT_TRUE(audio.DeviceOpen());
  EXPECT_EQ(audio.Device().Driver(), "dummy");
  auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
  source->clip = ConstantClip(0.5);
  source->Play();
  // Half a second is 24000 samples, or 15 engine frames of 1600: still playing after 14, done
  // after the next.
  engine.RunFrames(14);
  EXPECT_TRUE(source->IsPlaying());
  engine.Frame();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_LE(audio.Device().Queued(), audio.Device().MaxLatency());
  EXPECT_GE(audio.Device().MaxLatency(), AudioDevice::kMaxLatency);
  audio.CloseDevice();
  EXPECT_FALSE(audio.DeviceOpen());
  engine.Frame();
  EXPECT_EQ(audio.MixedFrames(), 16 * 1600);
}

}  // namespace
}  // namespace pt::test
