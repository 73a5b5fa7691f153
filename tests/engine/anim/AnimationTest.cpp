/*
 * Plays clips from a JSON clip set on a small object tree and checks pose, time and warnings. The
 * fixture writes the set to a temporary assets folder, starts a headless engine on it and builds
 * Ride with a Door child. Tests then step frames of 1/30 s, so the expected times and angles
 * follow from the frame count.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// An assets folder of its own with one clip set: a door swinging open once (1 s) and a
// looping spin of the object itself.
class AnimationTest : public ::testing::Test {
 protected:
  static EngineConfig Config() {
    EngineConfig c = HeadlessConfig();
    const std::string assets = TempFolder();
    std::filesystem::create_directories(assets + "/animators/clips");
    // "." addresses the object that carries the Animation. Open turns the door by 90 * sin(2 * pi
    // * 0.25 * t), which reaches 90 degrees at its end, t = 1.
    std::ofstream(assets + "/animators/clips/Ride.json") << R"({"clips": {
      "Open": {"length": 1, "loop": false, "bones": {"Door": {"rotation": {"y": [90, 0.25, 0, 0]}}}},
      "Spin": {"length": 2, "bones": {".": {"rotation": {"y": {"amplitude": 360, "shape": "ramp"}}},
                                      "Seat": {"position": {"y": [0.2, 1, 0, 0]}}}}
    }})";
    c.assetsPath = assets;
    return c;
  }
  // Must stay declared before ride and door: members are initialised in declaration order, and
  // both are created through the engine.
  Engine engine{Config()};
  GameObject* ride = engine.CreateObject("Ride");
  Transform* door = &engine.CreateObject("Door", &ride->GetTransform())->GetTransform();
  Animation* MakeAnimation(bool automatic = true) {
    auto* a = ride->AddComponent<Animation>();
    a->clips = "Ride";
    a->clip = "Open";
    a->playAutomatically = automatic;
    return a;
  }
  float DoorYaw() { return math::DeltaAngle(0, door->LocalEulerAngles().y); }
};

TEST_F(AnimationTest, DefaultClipPlaysOnceAndStopsAtItsEnd) {
  LogCapture log;
  Animation* a = MakeAnimation();
  EXPECT_FLOAT_EQ(a->Length(), 1.0f);
  engine.RunFrames(15);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(a->IsPlaying("Open"));
  // 15 frames are 0.5 s, so the sine is taken at 45 degrees and the yaw is about 63.6.
  EXPECT_NEAR(DoorYaw(), 90 * std::sin(6.2831853f * 0.25f * 0.5f), 0.05);
  engine.RunFrames(16);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_NEAR(DoorYaw(), 90, 1e-3);  // holds the last pose
  // Seat appears only in Spin, which is not played here, so the missing child is reported without
  // that clip running.
  EXPECT_TRUE(log.Contains("no child \"Seat\""));
}

TEST_F(AnimationTest, RewindAndPlayStartOver) {
  Animation* a = MakeAnimation(false);
  engine.RunFrames(3);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_NEAR(DoorYaw(), 0, 1e-4);
  a->Play();
  engine.RunFrames(40);
  ASSERT_FALSE(a->IsPlaying());
  a->Rewind("Open");
  EXPECT_TRUE(a->Play());
  engine.Frame();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_NEAR(a->Time(), 1.0f / 30, 1e-5);
  // Playing a clip that already plays keeps its place.
  engine.RunFrames(5);
  a->Play("Open");
  // One frame after the restart plus five more make 6/30 s; a restart by Play would have given 0.
  EXPECT_NEAR(a->Time(), 6.0f / 30, 1e-5);
  a->Rewind();
  EXPECT_EQ(a->Time(), 0.0f);
}

TEST_F(AnimationTest, LoopingClipWrapsAndMovesTheObjectItself) {
  Animation* a = MakeAnimation(false);
  a->Play("Spin");
  engine.RunFrames(75);  // 2.5 s of a 2 s loop
  EXPECT_TRUE(a->IsPlaying("Spin"));
  EXPECT_NEAR(a->Time(), 0.5f, 1e-3);
  // The ramp covers 360 degrees in the 2 s loop, so 0.5 s into the second pass gives 360 * 0.5 / 2
  // = 90.
  EXPECT_NEAR(ride->GetTransform().EulerAngles().y, 90, 0.05);
}

TEST_F(AnimationTest, UnknownClipWarnsOnceAndDoesNothing) {
  LogCapture log;
  Animation* a = MakeAnimation(false);
  EXPECT_FALSE(a->Play("Close"));
  EXPECT_FALSE(a->Play("Close"));
  EXPECT_EQ(a->ClipLength("Close"), 0.0f);
  EXPECT_EQ(log.Count("no clip \"Close\""), 1);
  EXPECT_TRUE(log.Contains("'Ride'"));
  // Changing the field after the first set was used makes the next Play look for the new file.
  a->clips = "Missing";
  EXPECT_FALSE(a->Play());
  EXPECT_TRUE(log.Contains("animators/clips/Missing.json"));
}

}  // namespace
}  // namespace pt::test
