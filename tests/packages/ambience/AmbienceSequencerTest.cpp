/*
 * Drives the ambience sequencer through a headless engine and checks which zone holds the player,
 * how loop levels fade, and when one-shots fire. The fixture builds three zones under one root and
 * a dog as the player. A test moves the dog or sets the hour, runs frames, then reads levels and
 * names back from the sequencer. Nothing changes until a frame has run, so each check follows at
 * least one frame after the move it tests. Time is counted at 30 frames to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "packages/ambience/AmbienceSequencer.h"
#include "packages/ambience/AmbienceZone.h"
#include "packages/sky/SkySystem.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;

// The square (44 m), the main street through it (30 m wide) and a park to the north-west.
class AmbienceTest : public ::testing::Test {
 protected:
  AmbienceTest() {
    pt::GameObject* env = engine.CreateObject("Environment");
    sky = env->AddComponent<pt::SkySystem>();
    sky->dayLengthMinutes = 0;
    sky->SetHour(12);
    pt::GameObject* root = engine.CreateObject("Ambience");
    // The square overlaps the street around the origin, so the order of these calls matters: the
    // square comes first and wins there. Listed after the street, it would lose the strip where z
    // lies within 15.
    Zone(*root, "CentreSquare", Vec3(0), Vec3(44, 200, 44), {"Ambience/Fountain", "Ambience/Birds"},
         {"Ambience/Chirp"});
    Zone(*root, "MainStreet", Vec3(0), Vec3(220, 200, 30), {"Ambience/Traffic"}, {"Ambience/Horn"});
    Zone(*root, "Park", Vec3(-62, 0, 62), Vec3(72, 200, 72), {"Ambience/Birds"},
         {"Ambience/Chirp"});
    am = root->AddComponent<pt::AmbienceSequencer>();
    dog = engine.CreateObject("Dog");
    am->SetPlayer(dog);
    // One frame runs here, so each test starts with the dog at the origin already placed in the
    // square and the first one-shot already timed.
    engine.Frame();
  }
  void Zone(pt::GameObject& root, const std::string& name, Vec3 at, Vec3 size,
            std::vector<std::string> loops, std::vector<std::string> shots) {
    pt::GameObject* o = engine.CreateObject(name, &root.GetTransform());
    o->GetTransform().SetPosition(at);
    auto* z = o->AddComponent<pt::AmbienceZone>();
    z->size = size;
    z->loops = std::move(loops);
    z->oneShots = std::move(shots);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole number
  // does not lose one: 2 s gives 60.5, cut to 60.
  void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 30 + 0.5f)); }
  float Level(const std::string& clip) { return am->LayerLevel(clip); }

  pt::Engine engine{pt::test::HeadlessConfig()};
  pt::SkySystem* sky = nullptr;
  pt::AmbienceSequencer* am = nullptr;
  pt::GameObject* dog = nullptr;
};

TEST_F(AmbienceTest, TheFirstZoneInOrderThatHoldsThePlayerWinsBordersIncluded) {
  struct Case {
    Vec3 at;
    const char* zone;
  };
  // Sizes are full widths around the centre. The square reaches x = 22, the street z = 15, and the
  // park runs from -26 to -98 in x and from 26 to 98 in z, so (-26, 26) is exactly its corner.
  // Between z = 15 and z = 26 there is no zone at x = -60, hence the empty name.
  for (const Case& c : std::vector<Case>{{{0, 0, 0}, "CentreSquare"},
                                         {{22, 0, 0}, "CentreSquare"},  // on the square's edge
                                         {{22.05f, 0, 0}, "MainStreet"},
                                         {{-60, 0, 15}, "MainStreet"},
                                         {{-60, 0, 15.05f}, ""},
                                         {{-30, 0, 30}, "Park"},
                                         {{-26, 0, 26}, "Park"},
                                         {{500, 0, 0}, ""}}) {
    dog->GetTransform().SetPosition(c.at);
    engine.Frame();
    EXPECT_EQ(am->currentZone, c.zone) << c.at.x << ", " << c.at.z;
  }
}

TEST_F(AmbienceTest, ZonesCrossfadeOverTwoSecondsAndSharedLoopsKeepPlaying) {
  Seconds(2);
  EXPECT_FLOAT_EQ(Level("Ambience/Fountain"), 1);
  EXPECT_FLOAT_EQ(Level("Ambience/Birds"), 1);
  EXPECT_FLOAT_EQ(Level("Ambience/Traffic"), 0);

  dog->GetTransform().SetPosition(Vec3(60, 0, 0));  // out onto the street
  Seconds(1);
  // One second is half of the two-second fade. A frame moves a level by 1/60, about 0.017, so the
  // tolerance allows for one frame more or less.
  EXPECT_NEAR(Level("Ambience/Fountain"), 0.5f, 0.02f);
  EXPECT_NEAR(Level("Ambience/Traffic"), 0.5f, 0.02f);
  Seconds(1);
  EXPECT_FLOAT_EQ(Level("Ambience/Fountain"), 0);
  EXPECT_FLOAT_EQ(Level("Ambience/Traffic"), 1);
  EXPECT_FLOAT_EQ(Level("Ambience/Birds"), 0);

  // The sources follow their levels on the ambience group; silent ones stop taking time.
  auto* traffic = engine.FindObject("Ambience/Ambience/Traffic")->GetComponent<pt::AudioSource>();
  EXPECT_TRUE(traffic->IsPlaying());
  // At level 1 the source plays at the sequencer's own volume.
  EXPECT_FLOAT_EQ(traffic->volume, am->volume);
  ASSERT_TRUE(traffic->outputAudioMixerGroup);
  EXPECT_EQ(traffic->outputAudioMixerGroup->Name(), "Ambience");
  // The path is the root's name, Ambience, followed by the whole clip name, Ambience/Fountain.
  auto* fountain = engine.FindObject("Ambience/Ambience/Fountain")->GetComponent<pt::AudioSource>();
  EXPECT_FALSE(fountain->IsPlaying());

  // From the square straight into the park the birds never dip.
  dog->GetTransform().SetPosition(Vec3(0));
  Seconds(2);
  dog->GetTransform().SetPosition(Vec3(-60, 0, 60));
  // These 60 frames span the whole crossfade. Checking each one catches a dip that a look at the
  // end would miss.
  for (int f = 0; f < 60; ++f) {
    engine.Frame();
    EXPECT_FLOAT_EQ(Level("Ambience/Birds"), 1) << f;
  }
  EXPECT_FLOAT_EQ(Level("Ambience/Fountain"), 0);
}

TEST_F(AmbienceTest, AtNightTheCricketsJoinTheBirdsSleepAndTheOwlCalls) {
  Seconds(2);
  sky->SetHour(21);
  Seconds(2);
  EXPECT_FLOAT_EQ(Level("Ambience/Night"), 1);
  EXPECT_FLOAT_EQ(Level("Ambience/Fountain"), 1);
  EXPECT_FLOAT_EQ(Level("Ambience/Birds"), 0);
  // Outside every zone the night is still heard.
  dog->GetTransform().SetPosition(Vec3(500, 0, 0));
  Seconds(2);
  EXPECT_FLOAT_EQ(Level("Ambience/Night"), 1);
  EXPECT_FLOAT_EQ(Level("Ambience/Fountain"), 0);
  // The longest gap between one-shots is 20 s, so 21 s are sure to hold one fired after the dog
  // left the zones.
  Seconds(21);
  EXPECT_EQ(am->LastOneShot(), "Ambience/Owl");

  sky->SetHour(8);
  Seconds(2);
  EXPECT_FLOAT_EQ(Level("Ambience/Night"), 0);
}

TEST_F(AmbienceTest, OneShotsComeEightToTwentySecondsApartFromTheZone) {
  dog->GetTransform().SetPosition(Vec3(60, 0, 0));
  std::vector<double> at;
  // Read before any more frames run: once the countdown is under way it may stand below 8.
  float before = am->NextOneShotIn();
  EXPECT_GE(before, 8.0f);
  EXPECT_LE(before, 20.0f);
  for (int f = 0; f < 30 * 90; ++f) {
    engine.Frame();
    float now = am->NextOneShotIn();
    // The countdown falls from frame to frame, so a rise means that a one-shot has just fired and
    // the next gap was drawn.
    if (now > before) {
      at.push_back(f / 30.0);
      EXPECT_GE(now, 8.0f);
      EXPECT_LE(now, 20.0f);
      EXPECT_EQ(am->LastOneShot(), "Ambience/Horn");
    }
    before = now;
  }
  // With gaps of at most 20 s, shots fall no later than 20, 40, 60 and 80 s, so 90 s hold at least
  // four.
  ASSERT_GE(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) {
    // Times are known only to the frame, 1/30 s or about 0.033, which the slack of 0.05 covers.
    EXPECT_GE(at[i] - at[i - 1], 8.0 - 0.05);
    EXPECT_LE(at[i] - at[i - 1], 20.0 + 0.05);
  }
}

}  // namespace
