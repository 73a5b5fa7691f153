/*
 * Plays clips through a headless engine and measures the samples that come out. Tests create
 * sources, advance the engine by whole frames and read the last mixed block, so a change to a
 * source or the mixer is heard only after the next frame. Clips of constant level make the
 * arithmetic plain: the output level is the clip's level times the gains on its way. Gain changes
 * ramp over one frame, so tests either look at the settled level or run a second frame before
 * checking the peak of a whole block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Clips hold 16-bit samples: levels come out within a few steps of 1/32768.
constexpr float kLevel = 4.0f / 32768;

// Each test gets its own engine, so mixer levels and listeners changed in one test do not reach
// the next.
class SourceTest : public ::testing::Test {
 protected:
  // The engine owns the object, and tests that need it gone call Destroy. The clip is assigned
  // after the component is added, so tests start playback themselves with Play or PlayOneShot.
  AudioSource* MakeSource(const AudioClipPtr& clip, const Vec3& position = Vec3(0)) {
    GameObject* object = engine.CreateObject("Speaker");
    object->GetTransform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
  }
  const std::vector<float>& Block() const { return audio.LastBlock(); }

  // The engine must stay declared before audio: members are initialised in this order, and audio
  // refers to a service inside the engine.
  Engine engine{HeadlessConfig()};
  AudioSystem& audio = engine.GetService<AudioSystem>();
};

TEST_F(SourceTest, EachFrameMixesItsShareOfSamples) {
  engine.RunFrames(3);
  // At 48000 samples a second and 30 frames a second, a frame's share is 1600. The block is
  // interleaved stereo, left then right, so it holds twice as many floats.
  EXPECT_EQ(audio.MixedFrames(), 3 * 1600);
  EXPECT_EQ(Block().size(), 1600u * 2);
}

TEST_F(SourceTest, IsPlayingEndsAfterTheClipsLengthInFrames) {
  // A clip ends in the frame that mixes its last sample, so lengths round up to whole frames: 1.01
  // s is 30.3 frames and ends in the 31st, while 0.01 s is 480 samples and ends within the first.
  struct Case {
    double seconds;
    int frames;
  } cases[] = {{1.0, 30}, {0.5, 15}, {0.01, 1}, {1.01, 31}};
  for (const Case& c : cases) {
    AudioSource* source = MakeSource(ConstantClip(c.seconds));
    source->Play();
    // Runs one frame short of the expected end; the call after the loop is the frame that finishes
    // the clip.
    for (int f = 1; f < c.frames; ++f) {
      engine.Frame();
      ASSERT_TRUE(source->IsPlaying()) << c.seconds << " s, frame " << f;
    }
    engine.Frame();
    EXPECT_FALSE(source->IsPlaying()) << c.seconds << " s";
    engine.Destroy(&source->GetGameObject());
  }
}

TEST_F(SourceTest, LoopingGoesOnUntilLoopIsTurnedOff) {
  AudioSource* source = MakeSource(ConstantClip(1.0));
  source->loop = true;
  source->Play();
  engine.RunFrames(95);
  EXPECT_TRUE(source->IsPlaying());
  // 95 frames are three passes of 30 and 5 frames of the fourth, and Time counts within the
  // current pass.
  EXPECT_NEAR(source->Time(), 5.0 / 30, 1e-6);
  // The pass under way plays out.
  source->loop = false;
  // 25 frames of the pass remain: after 24 the source still plays, and the next one ends it.
  engine.RunFrames(24);
  EXPECT_TRUE(source->IsPlaying());
  engine.Frame();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceTest, OneShotsOverlapAndLeaveTheClipInPlace) {
  AudioClipPtr own = ConstantClip(2.0, 0.2f, "Own");
  AudioClipPtr shot = ConstantClip(0.5, 0.1f, "Shot");
  AudioSource* source = MakeSource(own);
  source->Play();
  engine.Frame();
  source->PlayOneShot(shot);
  source->PlayOneShot(shot, 0.5f);
  EXPECT_EQ(source->clip, own);
  engine.Frame();
  // The sum is the own clip at 0.2, one shot at full scale and one at half scale: 0.35.
  EXPECT_NEAR(Settled(Block(), 0), 0.2f + 0.1f + 0.05f, kLevel);
  EXPECT_NEAR(Settled(Block(), 1), 0.2f + 0.1f + 0.05f, kLevel);
  // The shots last 15 frames and have already played one, so this block is the first whole one
  // without them. The peak is used here because even a short leftover of a shot would raise it.
  engine.RunFrames(15);
  EXPECT_NEAR(PeakOf(Block(), 0), 0.2f, kLevel);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->clip, own);
  // Restarting the own clip after a one-shot (as a sound manager does) starts it from 0.
  source->PlayOneShot(shot);
  source->Play();
  // The own clip was 17 frames in by now, so a Play that merely carried on would show here.
  EXPECT_EQ(source->Time(), 0.0f);

  // A source with no clip of its own plays only the one-shot.
  AudioSource* bare = MakeSource(nullptr);
  bare->PlayOneShot(shot);
  EXPECT_TRUE(bare->IsPlaying());
  engine.RunFrames(15);
  EXPECT_FALSE(bare->IsPlaying());
  EXPECT_EQ(bare->clip, nullptr);
}

TEST_F(SourceTest, MuteSilencesButKeepsPlaying) {
  AudioSource* source = MakeSource(ConstantClip(2.0));
  source->mute = true;
  source->Play();
  engine.RunFrames(10);
  // Mute was set before Play, so there is no ramp down from an audible level and the block is
  // exactly 0.
  EXPECT_EQ(PeakOf(Block(), 0), 0.0f);
  EXPECT_EQ(PeakOf(Block(), 1), 0.0f);
  EXPECT_TRUE(source->IsPlaying());
  // The position moves on while muted, so unmuting continues where the clip would have been.
  EXPECT_NEAR(source->Time(), 10.0 / 30, 1e-6);
  source->mute = false;
  source->volume = 0.5f;
  engine.Frame();
  // The clip's 0.5 times the volume 0.5.
  EXPECT_NEAR(Settled(Block(), 0), 0.25f, kLevel);
}

TEST_F(SourceTest, MixerGroupLevelsAndExposedParameters) {
  AudioMixerPtr mixer = audio.MainMixer();
  AudioSource* source = MakeSource(ConstantClip(3.0));
  source->outputAudioMixerGroup = mixer->FindGroup("SFX");
  AudioSource* direct = MakeSource(ConstantClip(3.0, 0.25f));
  direct->Play();
  source->Play();
  engine.Frame();
  // Both sources come out at full level, which relies on the Master and SFX groups of the assets'
  // mixer starting at 0 dB.
  EXPECT_NEAR(Settled(Block(), 0), 0.5f + 0.25f, kLevel);

  // -80 dB is silence: after the one-frame ramp nothing of the source is left.
  ASSERT_TRUE(mixer->SetFloat("SoundVolume", -80));
  engine.RunFrames(2);
  EXPECT_NEAR(PeakOf(Block(), 0), 0.25f, kLevel);
  struct Case {
    const char* parameter;
    float db, gain;
  } cases[] = {{"SoundVolume", -6.0206f, 0.5f}, {"SoundVolume", 0, 1}, {"MasterVolume", -20, 0.1f}};
  // The steps build on each other: SoundVolume is back at 0 dB before MasterVolume is lowered, so
  // the last case measures the master alone, 0.25 + 0.5 * 0.1 = 0.3.
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer->SetFloat(c.parameter, c.db));
    engine.RunFrames(2);
    // A source without a group goes straight to the output, past the mixer.
    EXPECT_NEAR(Settled(Block(), 0), 0.25f + 0.5f * c.gain, kLevel) << c.parameter << " " << c.db;
  }
  ASSERT_TRUE(mixer->SetFloat("MasterVolume", -80));
  engine.RunFrames(2);
  EXPECT_NEAR(PeakOf(Block(), 0), 0.25f, kLevel);
}

TEST_F(SourceTest, LevelChangesRampInsteadOfStepping) {
  AudioSource* source = MakeSource(ConstantClip(2.0, 1.0f));
  source->Play();
  engine.Frame();
  source->volume = 0.0f;
  engine.Frame();
  float largestStep = 0;
  // Samples are interleaved, so stepping by 2 compares neighbours on the left channel.
  for (size_t i = 2; i < Block().size(); i += 2)
    largestStep = std::max(largestStep, std::abs(Block()[i] - Block()[i - 2]));
  // An even ramp from 1 to 0 over 1600 samples moves 1/1600 = 0.000625 per sample; a jump would
  // show up as a step close to 1.
  EXPECT_LT(largestStep, 0.001f);
  EXPECT_NEAR(Block()[0], 1.0f, 0.001f);
  EXPECT_NEAR(Settled(Block(), 0), 0.0f, kLevel);
  engine.Frame();
  // The ramp ended with the previous block, so this one is exactly silent.
  EXPECT_EQ(PeakOf(Block(), 0), 0.0f);
}

TEST_F(SourceTest, OverloadIsLimitedWithoutFlatteningTheWaves) {
  // Three loud sines together peak at 1.8, then a quiet one plays on alone.
  auto sine = [](double seconds, float amp) {
    std::vector<float> s(static_cast<size_t>(seconds * 48000));
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = amp * static_cast<float>(std::sin(2 * 3.14159265358979 * 220 * i / 48000.0));
    return AudioClip::Create("Sine", std::move(s));
  };
  AudioClipPtr loud = sine(0.5, 0.6f);
  AudioSource* source = MakeSource(nullptr);
  // Nothing is mixed until the first frame, so the four sines start on the same sample and stay in
  // phase, adding up to one sine.
  for (int i = 0; i < 3; ++i) source->PlayOneShot(loud);
  AudioSource* quiet = MakeSource(sine(3.0, 0.3f));
  quiet->Play();
  std::vector<float> out;
  // 60 frames are 2 seconds, which the quiet clip of 3 seconds outlasts.
  for (int f = 0; f < 60; ++f) {
    engine.Frame();
    out.insert(out.end(), Block().begin(), Block().end());
  }
  float peak = 0;
  for (float x : out) peak = std::max(peak, std::abs(x));
  EXPECT_LE(peak, 1.0f);
  // The lower bound keeps the limiter from passing by simply turning everything far down.
  EXPECT_GT(peak, 0.95f);
  // Past the first wave the gain holds steady: the output is the input scaled, not clipped.
  // 2.1 is the sum of the four sines' amplitudes while they all play.
  double ratioMin = 10, ratioMax = 0;
  // The window runs from 0.1 s, after the limiter has settled, to just before 0.42 s, while the
  // loud clips still have until 0.5 s.
  for (size_t i = 4800; i < 20000; ++i) {
    double in = 2.1 * std::sin(2 * 3.14159265358979 * 220 * i / 48000.0);
    // Near the zero crossings the ratio divides by a tiny number and rounding would dominate it.
    if (std::abs(in) < 1.0) continue;
    double ratio = out[2 * i] / in;
    ratioMin = std::min(ratioMin, ratio);
    ratioMax = std::max(ratioMax, ratio);
  }
  // Holding a peak of 2.1 under 1 takes a gain of about 1 / 2.1 = 0.476.
  EXPECT_GT(ratioMin, 0.4);
  // Clipping would fail here: the ratio would be 1 where the input is 1.0 and 0.476 at its peak, a
  // spread of more than 0.5.
  EXPECT_LT(ratioMax - ratioMin, 0.02);
  // Once the loud part is over the level comes back: the last second is the quiet sine itself.
  float last = 0;
  // The last 48000 stereo pairs cover 1.0 s to 2.0 s, so the gain has had half a second to recover
  // since the loud clips ended.
  for (size_t i = out.size() - 2 * 48000; i < out.size(); i += 2) last = std::max(last, out[i]);
  EXPECT_NEAR(last, 0.3f, 1e-4);
}

TEST_F(SourceTest, StopsWithItsObject) {
  AudioSource* source = MakeSource(ConstantClip(2.0));
  source->loop = true;
  source->Play();
  engine.Frame();
  // A handle can be tested after the component's memory is gone, where the raw pointer could not.
  Handle<AudioSource> handle(source);
  engine.Destroy(&source->GetGameObject());
  engine.Frame();
  // Faded out within a few milliseconds, then silent.
  const auto& block = Block();
  // The fade length counts stereo frames, so it is doubled to index the interleaved block.
  for (size_t i = AudioSystem::kFadeFrames * 2; i < block.size(); ++i)
    ASSERT_EQ(block[i], 0.0f) << i;
  EXPECT_FALSE(handle);
  engine.Frame();
  EXPECT_EQ(PeakOf(Block(), 0), 0.0f);
}

TEST_F(SourceTest, DeactivatingOrDisablingStops) {
  LogCapture log;
  AudioSource* source = MakeSource(ConstantClip(2.0));
  source->Play();
  engine.RunFrames(5);
  GameObject& object = source->GetGameObject();
  object.SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  // Play is refused with a log line while the object is inactive, and the request is not kept for
  // later.
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(log.Contains("cannot play a disabled audio source (Speaker)"));
  // Play on awake starts again from the beginning when the object comes back.
  object.SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Five frames had played before the object was switched off; that place is dropped, unlike with
  // Pause.
  EXPECT_EQ(source->Time(), 0.0f);
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  // The first frame can still carry the fade-out, so the second is the one checked.
  engine.RunFrames(2);
  EXPECT_EQ(PeakOf(Block(), 0), 0.0f);
}

TEST_F(SourceTest, PauseHoldsThePlace) {
  AudioSource* source = MakeSource(ConstantClip(2.0));
  source->Play();
  engine.RunFrames(3);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  engine.RunFrames(10);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  // Three frames played before the pause, and the ten paused ones do not count.
  EXPECT_NEAR(source->Time(), 3.0 / 30, 1e-6);
}

TEST_F(SourceTest, ANewClipStopsTheOldOne) {
  AudioSource* source = MakeSource(ConstantClip(2.0));
  source->Play();
  engine.Frame();
  source->clip = ConstantClip(2.0, 0.1f, "Other");
  // The assignment alone stops playback, before a frame runs, and the new clip waits for its own
  // Play.
  EXPECT_FALSE(source->IsPlaying());
  engine.RunFrames(2);
  EXPECT_EQ(PeakOf(Block(), 0), 0.0f);
  source->Play();
  engine.Frame();
  EXPECT_NEAR(Settled(Block(), 0), 0.1f, kLevel);
}

// The listener sits at the origin facing +z. Logarithmic gain is minDistance over distance, 1 / 4
// = 0.25, held from maxDistance on: at 2000 it stays 1 / 500 = 0.002. Linear gain falls from 1 at
// minDistance to 0 at maxDistance: at 6 it is (11 - 6) / (11 - 1) = 0.5. A source fully to one
// side reaches the far ear at 0.4 of the near one.
TEST_F(SourceTest, DistanceAndSideFor3DSources) {
  GameObject* ear = engine.CreateObject("Ear");
  ear->AddComponent<AudioListener>();
  struct Case {
    Vec3 position;
    AudioRolloffMode mode;
    // A blend of 0.5 averages the flat and the placed level: at distance 4 that is 0.5 * 1 + 0.5 *
    // 0.25 = 0.625.
    float blend, left, right;
  } cases[] = {
      {{0, 0, 0.5f}, AudioRolloffMode::Logarithmic, 1, 1, 1},  // inside minDistance
      {{0, 0, 4}, AudioRolloffMode::Logarithmic, 1, 0.25f, 0.25f},
      {{0, 0, -4}, AudioRolloffMode::Logarithmic, 1, 0.25f, 0.25f},
      {{0, 0, 2000}, AudioRolloffMode::Logarithmic, 1, 0.002f, 0.002f},  // no fading past max
      {{0, 0, 6}, AudioRolloffMode::Linear, 1, 0.5f, 0.5f},
      {{0, 0, 20}, AudioRolloffMode::Linear, 1, 0, 0},
      {{5, 0, 0}, AudioRolloffMode::Logarithmic, 1, 0.2f * 0.4f, 0.2f},  // to the right
      {{-5, 0, 0}, AudioRolloffMode::Logarithmic, 1, 0.2f, 0.2f * 0.4f},
      {{0, 0, 4}, AudioRolloffMode::Logarithmic, 0.5f, 0.625f, 0.625f},  // half 2D, half 3D
  };
  for (const Case& c : cases) {
    // The clip's level is 1, so the measured level is the gain itself.
    AudioSource* source = MakeSource(ConstantClip(1.0, 1.0f), c.position);
    source->spatialBlend = c.blend;
    source->rolloffMode = c.mode;
    source->maxDistance = c.mode == AudioRolloffMode::Linear ? 11.0f : 500.0f;
    source->Play();
    engine.Frame();
    EXPECT_NEAR(Settled(Block(), 0), c.left, kLevel) << c.position.x << "," << c.position.z;
    EXPECT_NEAR(Settled(Block(), 1), c.right, kLevel) << c.position.x << "," << c.position.z;
    engine.Destroy(&source->GetGameObject());
    // The destroyed source fades out in this frame; without it the tail would mix into the next
    // case.
    engine.Frame();
  }
  // The listener turned with the dog: the same source is now on its left.
  ear->GetTransform().SetRotation(math::Euler(0, 180, 0));
  AudioSource* source = MakeSource(ConstantClip(1.0, 1.0f), Vec3(5, 0, 0));
  source->spatialBlend = 1;
  source->Play();
  engine.Frame();
  EXPECT_NEAR(Settled(Block(), 0), 0.2f, kLevel);
  EXPECT_NEAR(Settled(Block(), 1), 0.08f, kLevel);
}

TEST_F(SourceTest, WithoutAListenerOnly2DSoundIsHeard) {
  LogCapture log;
  GameObject* ear = engine.CreateObject("Ear");
  auto* listener = ear->AddComponent<AudioListener>();
  listener->SetEnabled(false);
  AudioSource* flat = MakeSource(ConstantClip(1.0, 0.25f), Vec3(3, 0, 0));
  AudioSource* spatial = MakeSource(ConstantClip(1.0, 0.5f), Vec3(0, 0, 1));
  spatial->spatialBlend = 1;
  flat->Play();
  spatial->Play();
  engine.Frame();
  EXPECT_NEAR(Settled(Block(), 0), 0.25f, kLevel);
  // The warning comes once, not once per frame; the count must still be 1 after the second frame.
  EXPECT_EQ(log.Count("no audio listeners"), 1);
  engine.Frame();
  EXPECT_EQ(log.Count("no audio listeners"), 1);
  listener->SetEnabled(true);
  EXPECT_EQ(audio.ActiveListener(), listener);
  engine.Frame();
  // The spatial source is at distance 1, which is minDistance, so it adds its full 0.5 to the flat
  // 0.25.
  EXPECT_NEAR(Settled(Block(), 0), 0.75f, kLevel);
}

TEST_F(SourceTest, TheLastEnabledListenerHearsAndHandsBackWhenDisabled) {
  LogCapture log;
  // The camera's listener, then the dog's one 10 units further along.
  auto* camera = engine.CreateObject("Camera")->AddComponent<AudioListener>();
  GameObject* dogObject = engine.CreateObject("Dog");
  dogObject->GetTransform().SetPosition(Vec3(0, 0, 10));
  auto* dog = dogObject->AddComponent<AudioListener>();
  EXPECT_TRUE(log.Contains("2 audio listeners enabled"));
  AudioSource* source = MakeSource(ConstantClip(3.0, 1.0f), Vec3(0, 0, 12));
  source->spatialBlend = 1;
  source->loop = true;
  source->Play();
  // Each step starts from the state the previous one left. The source is 2 units from the dog,
  // gain 1 / 2, and 12 from the camera, gain 1 / 12. Enabling a listener again puts it back in
  // front, and disabling one that is not active changes nothing.
  struct Step {
    AudioListener* disable;
    AudioListener* enable;
    AudioListener* active;
    float gain;  // minDistance 1 over the distance
  } steps[] = {{nullptr, nullptr, dog, 0.5f},
               {dog, nullptr, camera, 1 / 12.0f},  // the dog enters a theme area
               {nullptr, dog, dog, 0.5f},          // and comes back out
               {camera, nullptr, dog, 0.5f}};
  for (const Step& s : steps) {
    if (s.disable) s.disable->SetEnabled(false);
    if (s.enable) s.enable->SetEnabled(true);
    EXPECT_EQ(audio.ActiveListener(), s.active);
    engine.RunFrames(2);
    EXPECT_NEAR(Settled(Block(), 0), s.gain, kLevel);
  }
  // The camera's listener was disabled in the last step, so no listener is left to fall back on.
  dogObject->SetActive(false);
  EXPECT_EQ(audio.ActiveListener(), nullptr);
  engine.RunFrames(2);
  EXPECT_EQ(PeakOf(Block(), 0), 0.0f);
  // Without a listener the source is silent but keeps its place in the clip.
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SourceTest, SourcesFromSceneData) {
  LogCapture log;
  SceneLoader loader(engine);
  auto data = nlohmann::json::parse(R"({"object": {"name": "Radio", "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "fields": {
      "clip": "Audio/Click", "loop": true, "volume": 0.5, "outputAudioMixerGroup": "Music"}}]},
    {"name": "Broken", "components": [{"type": "AudioSource", "fields": {
      "clip": "Audio/NoSuchSound", "outputAudioMixerGroup": "Nowhere", "playOnAwake": false}}]}]}})");
  // The second argument is the name that errors are reported under, checked below as "Radio.json".
  GameObject* radio = loader.BuildTemplate(data, "Radio.json", nullptr, nullptr, nullptr);
  ASSERT_NE(radio, nullptr);
  auto* music = engine.FindObject("Radio/Music")->GetComponent<AudioSource>();
  ASSERT_NE(music->clip, nullptr);
  EXPECT_EQ(music->clip->Name(), "Audio/Click");
  ASSERT_NE(music->outputAudioMixerGroup, nullptr);
  EXPECT_EQ(music->outputAudioMixerGroup->Path(), "Master/Music");
  EXPECT_TRUE(music->IsPlaying());  // play on awake
  // Two seconds on, looping keeps it playing.
  engine.RunFrames(60);
  EXPECT_TRUE(music->IsPlaying());

  auto* broken = engine.FindObject("Radio/Broken")->GetComponent<AudioSource>();
  // A reference that cannot be resolved leaves its field empty and is logged, while the component
  // is still built and its other fields, such as playOnAwake, are applied.
  EXPECT_EQ(broken->clip, nullptr);
  EXPECT_FALSE(broken->playOnAwake);
  EXPECT_TRUE(log.Contains("Radio.json"));
  EXPECT_TRUE(log.Contains("no sound \"Audio/NoSuchSound\""));
  EXPECT_TRUE(log.Contains("has no group \"Nowhere\""));
}

}  // namespace
}  // namespace pt::test
