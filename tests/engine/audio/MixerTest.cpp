/*
 * Checks how a tree of volume groups turns decibels into gain. Mixers are parsed from JSON text
 * with AudioMixer::FromJson, which returns null and fills an error text on bad data; groups are
 * then looked up and their gain read back. Exposed parameters are a second way to reach the same
 * volumes, so a value set through one shows up on its group. The last test starts a headless
 * engine and reads the mixer found in the assets.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

using nlohmann::json;

TEST(MixerTest, DecibelsToGain) {
  // A gain is 10^(db/20), so -20 dB gives 0.1, but -80 dB is a floor that counts as silence. The
  // formula alone would give 1e-4 there, ten times the tolerance, while -79.9 must still come out
  // as 1.0116e-4.
  struct Case {
    float db, gain;
  } cases[] = {{0, 1},          {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f},
               {6.0206f, 2.0f}, {-80, 0},         {-120, 0},   {-79.9f, 1.0116e-4f}};
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-5) << c.db;
  EXPECT_FLOAT_EQ(AudioMixer::GainToDb(0.5f), -6.0206f);
  // The logarithm of 0 has no finite value, so silence maps to the floor.
  EXPECT_FLOAT_EQ(AudioMixer::GainToDb(0), -80);
}

TEST(MixerTest, GroupsMultiplyDownTheTree) {
  std::string error;
  // The exposed entries name their groups once bare and once by full path; both forms must resolve
  // or loading fails.
  auto mixer = AudioMixer::FromJson(json::parse(R"({
    "master": {"name": "Master", "volume": -6.0206, "children": [
      {"name": "Music"},
      {"name": "SFX", "volume": -20, "children": [{"name": "UI", "volume": 6.0206}]}]},
    "exposed": {"MusicVolume": "Music", "SoundVolume": "Master/SFX"}})"),
                                    "Test", error);
  ASSERT_NE(mixer, nullptr) << error;
  auto ui = mixer->FindGroup("UI");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->Path(), "Master/SFX/UI");
  EXPECT_EQ(mixer->FindGroup("Master/SFX/UI"), ui);
  // In decibels this is -6.0206 - 20 + 6.0206 = -20, the same as the product 0.1.
  EXPECT_NEAR(ui->Gain(), 0.5f * 0.1f * 2.0f, 1e-5);
  EXPECT_NEAR(mixer->FindGroup("Music")->Gain(), 0.5f, 1e-5);
  // Silence anywhere up the tree silences everything below it.
  mixer->Master()->SetVolumeDb(-80);
  EXPECT_EQ(ui->Gain(), 0.0f);
  EXPECT_EQ(mixer->FindGroup("Music")->Gain(), 0.0f);
}

TEST(MixerTest, ExposedParametersSetTheirGroup) {
  LogCapture log;
  std::string error;
  auto mixer = AudioMixer::FromJson(json::parse(R"({
    "master": {"name": "Master", "children": [{"name": "Music", "volume": -3}, {"name": "SFX"}]},
    "exposed": {"MusicVolume": "Music", "SoundVolume": "SFX"}})"),
                                    "Test", error);
  ASSERT_NE(mixer, nullptr) << error;
  float db = 1;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_FLOAT_EQ(db, -3);
  // The main menu maps a 0..1 slider onto -80 dB .. its maximum.
  const float minDb = -80, maxDb = 0;
  // The slider at 0.25, for example, gives -80 + 80 * 0.25 = -60 dB.
  for (float slider : {0.0f, 0.25f, 1.0f}) {
    ASSERT_TRUE(mixer->SetFloat("SoundVolume", minDb + (maxDb - minDb) * slider));
    ASSERT_TRUE(mixer->GetFloat("SoundVolume", db));
    EXPECT_FLOAT_EQ(db, minDb + (maxDb - minDb) * slider);
    EXPECT_FLOAT_EQ(mixer->FindGroup("SFX")->VolumeDb(), db);
  }
  EXPECT_EQ(mixer->FindGroup("SFX")->Gain(), 1.0f);
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->VolumeDb(), -3);  // untouched
  ASSERT_TRUE(mixer->ClearFloat("SoundVolume"));
  EXPECT_FLOAT_EQ(mixer->FindGroup("SFX")->VolumeDb(), 0);

  EXPECT_FALSE(mixer->SetFloat("Nope", 0));
  EXPECT_TRUE(log.Contains("no exposed parameter \"Nope\""));
  EXPECT_FALSE(mixer->GetFloat("Nope", db));
  // NaN compares false with everything and would spread into the mixed samples, so it is refused
  // and the group keeps its -3.
  EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->VolumeDb(), -3);
}

TEST(MixerTest, BadDataIsRefused) {
  // The texts are valid JSON, so the refusal comes from FromJson and not from the parser. 1e308
  // fits a double but not a float, hence "must be a number"; a '/' in a name would be confused
  // with a path separator.
  struct Case {
    const char* data;
    const char* error;
  } cases[] = {
      {R"([])", "\"master\""},
      {R"({"master": {"volume": 0}})", "needs a \"name\""},
      {R"({"master": {"name": "A", "children": [{"name": "A"}]}})", "\"A\" appears twice"},
      {R"({"master": {"name": "A", "volume": "loud"}})", "\"volume\" must be a number"},
      {R"({"master": {"name": "A/B"}})", "may not contain '/'"},
      {R"({"master": {"name": "A", "volume": 1e308}})", "\"volume\" must be a number"},
      {R"({"master": {"name": "A", "children": {}}})", "\"children\" must be an array"},
      {R"({"master": {"name": "A"}, "exposed": {"V": "Nowhere"}})", "unknown group \"Nowhere\""},
      {R"({"master": {"name": "A"}, "exposed": {"V": 3}})", "must name a group"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioMixer::FromJson(json::parse(c.data), "Bad", error), nullptr) << c.data;
    // The expected text is a fragment: the message may say more around it.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.data << ": " << error;
  }
}

TEST(MixerTest, TheGamesMixerLoadsFromTheAssets) {
  Engine engine(HeadlessConfig());
  auto mixer = engine.GetService<AudioSystem>().MainMixer();
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->Name(), "Mixer");
  for (const char* group : {"Master", "Master/Music", "Master/SFX"})
    EXPECT_NE(mixer->FindGroup(group), nullptr) << group;
  for (const char* parameter : {"MasterVolume", "MusicVolume", "SoundVolume"}) {
    float db;
    EXPECT_TRUE(mixer->GetFloat(parameter, db)) << parameter;
  }
  std::string error;
  // A name that climbs out of its folder is refused for the name itself, while a well-formed name
  // with no mixer behind it gets an error that repeats it.
  EXPECT_EQ(engine.GetService<AudioSystem>().LoadMixer("../settings", error), nullptr);
  EXPECT_NE(error.find("bad mixer name"), std::string::npos) << error;
  EXPECT_EQ(engine.GetService<AudioSystem>().LoadMixer("Missing", error), nullptr);
  EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace pt::test
