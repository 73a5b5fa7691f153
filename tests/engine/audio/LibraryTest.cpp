#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

namespace fs = std::filesystem;

TEST(LibraryTest, ClipsByResourcePathAreRenderedOnceIntoTheDataFolder) {
  EngineConfig config = HeadlessConfig();
  config.dataPath = TempFolder();  // shared by the runs below, like a player's data folder
  std::vector<int16_t> first;
  std::string cacheFile;
  {
    Engine engine(config);
    auto& audio = engine.GetService<AudioSystem>();
    AudioClipPtr bark = audio.LoadClip("Audio/Bark");
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bark->Name(), "Audio/Bark");
    EXPECT_GT(bark->Length(), 0.1f);
    EXPECT_LT(bark->Length(), 1.0f);
    EXPECT_EQ(audio.LoadClip("Audio/Bark"), bark);  // one clip per engine
    cacheFile = audio.SoundCacheFolder() + "/Audio/Bark.wav";
    EXPECT_EQ(cacheFile.rfind(config.dataPath, 0), 0u) << cacheFile;
    EXPECT_TRUE(fs::is_regular_file(cacheFile));
    first = bark->Data();
    // Nothing else holds it: the system lets it go (music is megabytes) and loads it anew.
    std::weak_ptr<const AudioClip> weak = bark;
    bark.reset();
    EXPECT_TRUE(weak.expired());
    AudioClipPtr again = audio.LoadClip("Audio/Bark");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Data(), first);
  }
  // A later run reads the file instead of rendering again: a file put in its place is played.
  PcmData marker;
  marker.samples.assign(960, 0.25f);
  std::string error;
  ASSERT_TRUE(WriteWav16File(cacheFile, marker, error)) << error;
  {
    Engine engine(config);
    AudioClipPtr bark = engine.GetService<AudioSystem>().LoadClip("Audio/Bark");
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bark->Frames(), 960u);
  }
  // A damaged cache file is made again, with the very same samples as the first time.
  std::ofstream(cacheFile, std::ios::trunc) << "RIFF garbage";
  {
    Engine engine(config);
    EXPECT_EQ(engine.GetService<AudioSystem>().LoadClip("Audio/Bark")->Data(), first);
  }
  // The clip holds the file's own 16-bit samples.
  PcmData reread;
  reread.prefer16 = true;
  ASSERT_TRUE(DecodeAudioFile(cacheFile, reread, error)) << error;
  EXPECT_EQ(reread.samples16, first);
}

// With a window, a sound missing from the cache is made off the main thread: the clip is handed
// out at once, a source playing it is silent until it is ready and then sounds where the
// game's clock has it (so a replay matches), and the render lands in the cache like any other.
TEST(LibraryTest, ABackgroundRenderStartsItsSoundWhenReady) {
  EngineConfig config = HeadlessConfig();
  config.dataPath = TempFolder();
  std::vector<int16_t> made;
  {
    Engine engine(config);
    auto& audio = engine.GetService<AudioSystem>();
    EXPECT_FALSE(audio.BackgroundRendering()) << "headless runs repeat exactly";
    audio.SetBackgroundRendering(true);
    audio.HoldRenders(true);                               // so the clip is seen before it is made
    AudioClipPtr sound = audio.LoadClip("Audio/LevelUp");  // a tenth of a second to make
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->Ready());
    EXPECT_EQ(audio.LoadClip("Audio/LevelUp"), sound);
    auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = sound;
    source->loop = true;
    source->Play();
    engine.Frame();
    EXPECT_TRUE(source->IsPlaying()) << "waiting for its clip";
    const auto& block = audio.LastBlock();
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float x) { return x == 0; }));

    audio.WaitForRenders();
    ASSERT_TRUE(sound->Ready());
    EXPECT_GT(sound->Length(), 1.5f);
    EXPECT_TRUE(fs::is_regular_file(audio.SoundCacheFolder() + "/Audio/LevelUp.wav"));
    engine.Frame();
    EXPECT_NEAR(source->Time(), 2.0 / 30, 1e-3) << "in time with the clock";
    EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](float x) { return x != 0; }));
    made = sound->Data();

    // Game code asking for a clip's length waits for it, as it would wait headless.
    AudioClipPtr coins = audio.LoadClip("Audio/Coins");
    EXPECT_NEAR(coins->Length(), 0.9f, 0.1f);

    // Ending the engine with renders still waiting drops them: nothing hangs.
    audio.HoldRenders(true);
    audio.LoadClip("Audio/Success");
    audio.LoadClip("Audio/Explosion");
  }
  Engine engine(config);
  EXPECT_EQ(engine.GetService<AudioSystem>().LoadClip("Audio/LevelUp")->Data(), made);
}

TEST(LibraryTest, RendersOfEarlierVersionsAreRemoved) {
  EngineConfig config = HeadlessConfig();
  config.dataPath = TempFolder();
  std::string root = config.dataPath + "/SoundCache";
  for (const char* folder : {"/v1/Audio", "/v1000000/Music", "/keep/Audio"})
    fs::create_directories(root + folder);
  std::ofstream(root + "/v1/Audio/Bark.wav") << "old";
  std::ofstream(root + "/notes.txt") << "mine";
  Engine engine(config);
  auto& audio = engine.GetService<AudioSystem>();
  ASSERT_NE(audio.LoadClip("Audio/Click"), nullptr);
  EXPECT_FALSE(fs::exists(root + "/v1"));
  EXPECT_FALSE(fs::exists(root + "/v1000000"));
  EXPECT_TRUE(fs::is_regular_file(audio.SoundCacheFolder() + "/Audio/Click.wav"));
  // Only version folders go: anything else someone put there stays.
  EXPECT_TRUE(fs::exists(root + "/keep/Audio"));
  EXPECT_TRUE(fs::exists(root + "/notes.txt"));
}

TEST(LibraryTest, AFileInTheAssetsWinsAndBadNamesAreErrors) {
  std::string assets = TempFolder();
  fs::create_directories(assets + "/audio/Audio");
  PcmData pcm;
  pcm.samples.assign(4800, 0.1f);
  std::string error;
  ASSERT_TRUE(WriteWav16File(assets + "/audio/Audio/Bark.wav", pcm, error)) << error;
  LogCapture log;
  EngineConfig config = HeadlessConfig();
  config.assetsPath = assets;
  Engine engine(config);
  auto& audio = engine.GetService<AudioSystem>();
  AudioClipPtr bark = audio.LoadClip("Audio/Bark", error);
  ASSERT_NE(bark, nullptr) << error;
  EXPECT_NEAR(bark->Length(), 0.1f, 1e-6);
  struct Case {
    const char* path;
    const char* error;
  } cases[] = {{"Audio/Meow", "no sound \"Audio/Meow\""},
               {"../Audio/Bark", "bad sound resource path"},
               {"/etc/passwd", "bad sound resource path"},
               {"", "bad sound resource path"}};
  for (const Case& c : cases) {
    EXPECT_EQ(audio.LoadClip(c.path, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
  }
}

// --- Listening by numbers -----------------------------------------------------------------

// Power of one frequency in a mono signal (Goertzel).
double PowerAt(const std::vector<float>& s, double hz) {
  double w = 2 * synth::kPi * hz / synth::kRate, c = 2 * std::cos(w);
  double a = 0, b = 0;
  for (float x : s) {
    double n = x + c * a - b;
    b = a;
    a = n;
  }
  return a * a + b * b - c * a * b;
}

// Each sound rendered once for the checks below.
const PcmData& Rendered(const SoundLibrary::Entry& entry) {
  static std::map<std::string, PcmData> cache;
  auto it = cache.find(entry.name);
  if (it == cache.end()) it = cache.emplace(entry.name, entry.render()).first;
  return it->second;
}

std::vector<float> Channel(const PcmData& pcm, int channel) {
  std::vector<float> out(pcm.Frames());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = pcm.samples[i * pcm.channels + channel % pcm.channels];
  return out;
}

// Clean at its edges and unclipped.
void CheckEdgesAndLevels(const SoundLibrary::Entry& entry, const PcmData& pcm) {
  ASSERT_GT(pcm.Frames(), 0u) << entry.name;
  EXPECT_EQ(pcm.sampleRate, 48000) << entry.name;
  for (int c = 0; c < pcm.channels; ++c) {
    std::vector<float> s = Channel(pcm, c);
    float peak = 0;
    double mean = 0;
    for (float x : s) {
      peak = std::max(peak, std::abs(x));
      mean += x;
    }
    mean /= static_cast<double>(s.size());
    EXPECT_LE(peak, 0.9f) << entry.name;  // headroom: no clipping when a few overlap
    EXPECT_GE(peak, 0.3f) << entry.name;  // and loud enough to be heard
    EXPECT_LT(std::abs(mean), 0.002) << entry.name << " has a DC offset";
    if (entry.loop) {
      // A seamless loop: the step from the last sample to the first is an ordinary one.
      std::vector<float> steps;
      for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      float usual = steps[steps.size() * 999 / 1000];
      EXPECT_LE(std::abs(s.front() - s.back()), usual) << entry.name << " clicks at its seam";
    } else {
      // Starts and ends at rest, so it never clicks in or out.
      EXPECT_LT(std::abs(s.front()), 0.01f) << entry.name;
      EXPECT_LT(std::abs(s.back()), 0.001f) << entry.name;
      EXPECT_LT(pcm.Frames(), 3u * 48000) << entry.name;
    }
  }
  if (entry.music) {
    // Heard for minutes on end: a loop of a minute or more, not a short riff.
    EXPECT_GE(pcm.Frames(), 60u * 48000) << entry.name;
  }
}

// A phone's speaker gives next to nothing below 250 Hz: a sound whose energy all sits down
// there (a thump, a boom, a motor's hum) would be silent on the device it is made for.
void CheckHeardOnAPhoneSpeaker(const SoundLibrary::Entry& entry, const PcmData& pcm) {
  std::vector<float> s = Channel(pcm, 0);
  double all = 0, mids = 0;
  for (float x : s) all += double(x) * x;
  synth::Biquad first = synth::Biquad::Highpass(250), second = synth::Biquad::Highpass(250);
  for (float x : s) {
    float y = second.Process(first.Process(x));
    mids += double(y) * y;
  }
  EXPECT_GT(mids / all, 0.15) << entry.name;
}

// Every sound as a 16-bit WAV under the build folder (sounds/Audio/Bark.wav ...), so it can be
// listened to without running the game; read back, it is the sound the game plays.
void CheckWrittenForListening(const SoundLibrary::Entry& entry, const PcmData& pcm) {
  const std::string file = (fs::path(PAWTOWN_SOUND_RENDERS) / entry.name).string() + ".wav";
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  std::string error;
  ASSERT_TRUE(WriteWav16File(file, pcm, error)) << error;
  PcmData back;
  ASSERT_TRUE(DecodeAudioFile(file, back, error)) << error;
  EXPECT_EQ(back.Frames(), pcm.Frames()) << entry.name;
  EXPECT_EQ(back.channels, pcm.channels) << entry.name;
}

// In tune and in its key: `tonic` is the key's pitch class.
void CheckInTuneAndInKey(const char* name, int tonic) {
  const int major[] = {0, 2, 4, 5, 7, 9, 11};
  const SoundLibrary::Entry* entry = SoundLibrary::Find(name);
  ASSERT_NE(entry, nullptr) << name;
  std::vector<float> s = Channel(Rendered(*entry), 0);
  s.resize(8 * 48000);
  double inKey = 0, all = 0, offPitch = 0;
  for (int midi = 45; midi <= 93; ++midi) {
    double p = PowerAt(s, synth::MidiToHz(midi));
    int pc = ((midi - tonic) % 12 + 12) % 12;
    all += p;
    if (std::find(std::begin(major), std::end(major), pc) != std::end(major)) inKey += p;
    // A quarter tone off every note: an instrument out of tune would show up here.
    offPitch += PowerAt(s, synth::MidiToHz(midi + 0.5));
  }
  EXPECT_GT(inKey / all, 0.95) << name;
  EXPECT_LT(offPitch / all, 0.1) << name;
}

// One test over the whole library: rendering every sound is what these checks cost (a minute
// under the sanitizers), so each sound is rendered once and put through all of them.
TEST(LibraryTest, EverySoundIsCleanHeardOnAPhoneWrittenForListeningAndMusicIsInTune) {
  ASSERT_GE(SoundLibrary::Entries().size(), 17u);
  for (const auto& entry : SoundLibrary::Entries()) {
    const PcmData& pcm = Rendered(entry);
    {
      SCOPED_TRACE("clean at its edges and unclipped");
      CheckEdgesAndLevels(entry, pcm);
    }
    {
      SCOPED_TRACE("heard on a phone speaker");
      CheckHeardOnAPhoneSpeaker(entry, pcm);
    }
    {
      SCOPED_TRACE("written for listening");
      CheckWrittenForListening(entry, pcm);
    }
  }
  struct Case {
    const char* name;
    int tonic;  // pitch class
  } cases[] = {{"Music/Menu", 2},   {"Music/Town", 5},  {"Music/Puzzle", 0},
               {"Music/Farm", 7},   {"Music/Beach", 9}, {"Music/Snowfield", 3},
               {"Music/Meadow", 0}, {"Music/Garden", 2}};
  SCOPED_TRACE("music in tune and in its key");
  for (const Case& c : cases) CheckInTuneAndInKey(c.name, c.tonic);
}

}  // namespace
}  // namespace pt::test
