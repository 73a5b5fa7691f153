/*
 * Runs small scenery components one at a time on bare objects and checks what each does to its
 * surroundings: an animator's speed, a material's colour, a transform, a sound, a light or a
 * sorting order. Fields are set before the first frame that is meant to use them, and the outcome
 * is read after a fixed number of frames. A frame stands for 1/30 s, so the frame counts below are
 * times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/scenery/AnimSpeedRandom.h"
#include "game/scenery/BotAnimationControl.h"
#include "game/scenery/ColorRandom.h"
#include "game/scenery/FlickerLight.h"
#include "game/scenery/FpsCamera.h"
#include "game/scenery/FpsMovement.h"
#include "game/scenery/Rotatefan.h"
#include "game/scenery/UIDepth.h"
#include "game/scenery/audioTimer.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;
using pt::Vec4;

// The engine is a member, and GoogleTest builds a new fixture for each test, so objects and keys
// still held at the end of one test do not reach the next.
class SceneryTest : public ::testing::Test {
 protected:
  pt::GameObject* Make(const char* name) { return engine.CreateObject(name); }
  pt::Input& In() { return engine.GetService<pt::Input>(); }
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(SceneryTest, AnimSpeedRandomDrawsWithinItsRange) {
  struct Case {
    float lo, hi;
  };
  // The first range has no width and pins the draw to 1.25; the second leaves room for chance, so
  // only its bounds can be checked.
  for (const Case& c : {Case{1.25f, 1.25f}, Case{0.8f, 1.2f}}) {
    pt::GameObject* o = Make("Horse");
    auto* anim = o->AddComponent<pt::Animator>();
    auto* r = o->AddComponent<AnimSpeedRandom>();
    r->minSpeed = c.lo;
    r->maxSpeed = c.hi;
    engine.Frame();
    EXPECT_GE(r->speed, c.lo);
    EXPECT_LE(r->speed, c.hi);
    EXPECT_EQ(anim->speed, r->speed);
  }
}

TEST_F(SceneryTest, ColorRandomPicksAFullySaturatedBrightColour) {
  // Hue, saturation, value to colour.
  struct Case {
    float h, s, v;
    Vec4 rgb;
  };
  // Hue runs from 0 to 1 around the colour circle, so 1 is red again, like 0. With saturation 0
  // the hue no longer matters and the value alone gives a grey; value 0.5 halves the blue.
  for (const Case& c :
       {Case{0, 1, 1, {1, 0, 0, 1}}, Case{1.0f / 3, 1, 1, {0, 1, 0, 1}},
        Case{2.0f / 3, 1, 0.5f, {0, 0, 0.5f, 1}}, Case{0.5f, 0, 0.75f, {0.75f, 0.75f, 0.75f, 1}},
        Case{1, 1, 1, {1, 0, 0, 1}}}) {
    const Vec4 got = ColorRandom::FromHsv(c.h, c.s, c.v);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.rgb[i], 1e-5f) << c.h << " " << i;
  }
  for (int i = 0; i < 20; ++i) {
    pt::GameObject* o = Make("Balloon");
    auto* r = o->AddComponent<pt::MeshRenderer>();
    o->AddComponent<ColorRandom>();
    engine.Frame();
    const Vec4 c = r->GetMaterial().color;
    // At full saturation the lowest channel is 0 and the highest equals the value, so these two
    // show saturation and brightness whatever hue was drawn.
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_GE(hi, 0.5f - 1e-5f);
    EXPECT_NEAR(lo, 0.0f, 1e-5f);
  }
}

TEST_F(SceneryTest, RotatefanTurnsAboutItsOwnDepthAxisEveryFrame) {
  pt::GameObject* o = Make("Wheel");
  o->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // its axle along world x
  o->AddComponent<Rotatefan>()->speed = 10;
  engine.RunFrames(3);
  // Three frames of 10 degrees each: the speed is a step per frame and is not scaled by the frame
  // time.
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 30, 1e-3f);
  EXPECT_NEAR(glm::dot(o->GetTransform().Forward(), Vec3(1, 0, 0)), 1, 1e-5f);
}

TEST_F(SceneryTest, AudioTimerPlaysOnlyAfterAFullWaitWhileEnabled) {
  pt::GameObject* o = Make("Neighbour");
  auto* src = o->AddComponent<pt::AudioSource>();
  // With this off, a sound that is heard can only have been started by the timer.
  src->playOnAwake = false;
  // One second of samples, so a sound started at the end of the wait is still playing when the
  // last check comes a few frames later.
  src->clip = pt::AudioClip::Create("woof", std::vector<float>(pt::AudioClip::kSampleRate, 0.1f));
  auto* timer = o->AddComponent<audioTimer>();
  timer->AudioFile = src;
  timer->StartTime = 2;
  timer->SetEnabled(false);
  timer->SetEnabled(true);  // the wait starts now
  engine.RunFrames(45);
  timer->SetEnabled(false);  // cancelled half-way
  engine.RunFrames(60);
  EXPECT_FALSE(src->IsPlaying());
  timer->SetEnabled(true);
  // 55 frames are 1.83 s, just short of the two-second wait; the ten that follow bring it to 2.17
  // s.
  engine.RunFrames(55);
  EXPECT_FALSE(src->IsPlaying());  // the full two seconds again
  engine.RunFrames(10);
  EXPECT_TRUE(src->IsPlaying());
}

TEST_F(SceneryTest, FpsCameraPitchStaysInItsRangeAndNeverYaws) {
  pt::GameObject* o = Make("Head");
  o->GetTransform().SetEulerAngles(Vec3(0, 30, 0));
  auto* cam = o->AddComponent<FpsCamera>();
  cam->axes = FpsCamera::RotationAxis::MouseY;
  In().SetMousePosition(pt::Vec2(640, 360));
  // This frame takes in the starting position, so the loop's first step counts as a move of 30 and
  // 40 pixels and not as a jump from elsewhere.
  engine.Frame();
  for (int i = 1; i <= 40; ++i) {
    In().SetMousePosition(pt::Vec2(640 + 30 * i, 360 - 40 * i));  // down and right
    engine.Frame();
  }
  // The 40 steps add up to 1600 pixels, far more than the range allows, so the pitch must rest on
  // its limit of 45. The sideways share of the motion must leave the yaw at 30.
  EXPECT_NEAR(cam->_rotationX, 45, 1e-4f);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 30, 1e-3f);

  auto* yaw = Make("Body")->AddComponent<FpsCamera>();
  for (int i = 1; i <= 5; ++i) {
    In().SetMousePosition(pt::Vec2(640 + 20 * i, 360));
    engine.Frame();
  }
  EXPECT_GT(yaw->GetTransform().LocalEulerAngles().y, 1.0f);
  EXPECT_NEAR(yaw->GetTransform().LocalEulerAngles().x, 0, 1e-4f);
}

TEST_F(SceneryTest, FpsMovementIsNoFasterOnADiagonal) {
  pt::GameObject* o = Make("Walker");
  // There is no ground in this test, so the walker falls freely throughout.
  o->GetTransform().SetPosition(Vec3(0, 5, 0));
  o->AddComponent<pt::CharacterController>();
  o->AddComponent<FpsMovement>();
  In().SetKey(pt::Key::W, true);
  In().SetKey(pt::Key::D, true);
  engine.RunFrames(30);  // the axes have settled at full deflection
  const Vec3 a = o->GetTransform().Position();
  // A single frame is measured because the axes need time to build up; an average from the start
  // would come out too low.
  engine.Frame();
  const Vec3 d = o->GetTransform().Position() - a;
  // Full speed is 6 a second, or 0.2 a frame. Two full axes added without a limit would give about
  // 0.28.
  EXPECT_NEAR(std::hypot(d.x, d.z), 6.0f / 30, 1e-3f);
  EXPECT_NEAR(d.y, -9.8f / 30, 1e-3f);  // a constant fall
}

TEST_F(SceneryTest, FlickerLightWithoutRangeSettlesAndKeepsRetargeting) {
  pt::GameObject* o = Make("Campfire");
  auto* light = o->AddComponent<pt::Light>();
  light->intensity = 0.2f;
  auto* f = o->AddComponent<FlickerLight>();
  // Equal bounds make every target drawn from the range 1.5, which takes chance out of the test.
  f->MinLightIntensity = f->MaxLightIntensity = 1.5f;
  // From 0.2 to the first target (1) in 0.15 s, linearly, then to 1.5, where it stays.
  engine.RunFrames(3);
  // Three frames are 0.1 s of the 0.15 s, so the light has come to 0.2 + 0.8 * 0.1 / 0.15 = 0.73
  // at most.
  EXPECT_GT(light->intensity, 0.2f);
  EXPECT_LT(light->intensity, 1.5f);
  engine.RunFrames(20);
  EXPECT_NEAR(light->intensity, 1.5f, 1e-4f);
  EXPECT_EQ(f->_targetIntensity, 1.5f);
  engine.RunFrames(30);
  EXPECT_NEAR(light->intensity, 1.5f, 1e-4f);
  // After more than 50 frames a timer that was not restarted for each new target would stand far
  // above 0.15.
  EXPECT_LE(f->_timePassed, 0.15f);
}

TEST_F(SceneryTest, BotAnimationControlSwingsThePropByItsTriggers) {
  pt::GameObject* o = Make("Shutter");
  pt::GameObject* leaf = engine.CreateObject("Door", &o->GetTransform());
  auto* anim = o->AddComponent<pt::Animator>();
  anim->controller = "OpenCloseProp";
  auto* bot = o->AddComponent<BotAnimationControl>();
  bot->Open();  // before the first update: the animator is found then
  engine.RunFrames(40);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Opened"));
  // The open pose has to be kept before Close is called, as the same leaf is moved again.
  const pt::Quat open = leaf->GetTransform().LocalRotation();
  bot->Close();
  engine.RunFrames(40);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  // Comparing rotations shows that the clips really move the leaf; the state names alone would
  // not.
  EXPECT_GT(pt::math::Angle(open, leaf->GetTransform().LocalRotation()), 1.0f);
}

TEST_F(SceneryTest, UIDepthOrdersACanvasOrTheRenderers) {
  pt::GameObject* bar = Make("Bar");
  auto* d = bar->AddComponent<UIDepth>();
  d->isUI = true;
  d->order = -5;
  pt::GameObject* water = Make("Water");
  // The renderer sits on a child, so the component has to look below its own object to find it.
  auto* r =
      engine.CreateObject("Surface", &water->GetTransform())->AddComponent<pt::MeshRenderer>();
  water->AddComponent<UIDepth>()->order = 3;
  engine.Frame();
  // The test added no canvas to the bar; with isUI set, the component provides it.
  auto* canvas = bar->GetComponent<pt::Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingOrder, -5);
  EXPECT_EQ(r->sortingOrder, 3);
  EXPECT_EQ(water->GetComponent<pt::Canvas>(), nullptr);
}

}  // namespace
