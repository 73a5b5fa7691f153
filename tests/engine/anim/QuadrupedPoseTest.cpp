// The shared quadruped clip library on a rig laid out as the clips expect: each pose must read
// as what it stands for (legs swing in opposite pairs, the body goes down to sleep, the nose
// lunges in a bite) and never push paws into the ground.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "tests/engine/anim/QuadrupedRig.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

Transform* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.Children()) {
    if (child->GetGameObject().Name() == name) return child;
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

struct Range {
  float lo = 1e9f, hi = -1e9f;
  void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  float Span() const { return hi - lo; }
};

class QuadrupedPoseTest : public ::testing::Test {
 protected:
  QuadrupedPoseTest() {
    BuildQuadruped(engine, dog->GetTransform());
    anim = dog->AddComponent<Animation>();
    anim->clips = "Quadruped";
    anim->playAutomatically = false;
  }

  Vec3 At(const std::string& name) { return FindBelow(dog->GetTransform(), name)->Position(); }

  // Plays `clip` from its start for `frames` frames, calling `sample` after each.
  void Play(const std::string& clip, int frames, const std::function<void(int)>& sample) {
    anim->Stop();
    ASSERT_TRUE(anim->Play(clip)) << clip;
    for (int f = 0; f < frames; ++f) {
      engine.Frame();
      sample(f);
    }
  }
  int FramesOf(const std::string& clip) {
    return static_cast<int>(std::lround(anim->ClipLength(clip) * 30));
  }

  LogCapture log;
  Engine engine{HeadlessConfig()};
  GameObject* dog = engine.CreateObject("Dog");
  Animation* anim = nullptr;
  const char* paws[4] = {"PawFL", "PawFR", "PawBL", "PawBR"};
};

TEST_F(QuadrupedPoseTest, EveryClipFindsItsBonesAndKeepsPawsOutOfTheGround) {
  std::string error;
  auto set = engine.GetService<AnimationSystem>().LoadClipSet("Quadruped", error);
  ASSERT_TRUE(set) << error;
  for (const auto& [name, clip] : set->clips) {
    Range pawHeight;
    Play(name, FramesOf(name) + 2, [&](int) {
      for (const char* p : paws) pawHeight.Add(At(p).y);
    });
    // Paws are 0.04 high at rest; a paw may lift but not sink through the floor (swimming
    // paws paddle under the surface).
    if (name.rfind("Swim", 0) != 0) {
      EXPECT_GT(pawHeight.lo, -0.06f) << name;
    }
  }
  EXPECT_EQ(log.Count("no child"), 0) << "the clips move a bone the rig does not have";
}

TEST_F(QuadrupedPoseTest, GaitsSwingLegsInOppositePairsAndRunReachesFurther) {
  // The swing of the left front paw, and how far `partner` is behind it when it reaches
  // furthest forward.
  auto stride = [&](const std::string& clip, const char* partner, float& behind) {
    std::vector<float> lead, other;
    Play(clip, FramesOf(clip), [&](int) {
      lead.push_back(At("PawFL").z);
      other.push_back(At(partner).z);
    });
    const size_t front = std::max_element(lead.begin(), lead.end()) - lead.begin();
    behind = lead[front] - other[front];
    Range r;
    for (float z : lead) r.Add(z);
    return r.Span();
  };
  float walkPair, runPair, swimPair;
  const float walk = stride("Walk", "PawFR", walkPair);
  const float run = stride("Run", "PawBL", runPair);  // a gallop: front pair against back pair
  const float swim = stride("Swim", "PawFR", swimPair);
  EXPECT_GT(walk, 0.15f);
  EXPECT_GT(walkPair, 0.1f);
  EXPECT_GT(run, walk * 1.4f);
  EXPECT_GT(runPair, 0.1f);
  EXPECT_GT(swim, 0.15f);  // paddling
  EXPECT_GT(swimPair, 0.1f);
}

TEST_F(QuadrupedPoseTest, PosesReadAsWhatTheyStandFor) {
  const float restBody = At("Body").y, restNose = At("Nose").z, restTail = At("TailMesh").y;
  Range body, nose, noseHeight, jaw, tail, tailYaw;
  auto track = [&](const std::string& clip, int frames) {
    body = nose = noseHeight = jaw = tail = tailYaw = Range{};
    Play(clip, frames, [&](int) {
      body.Add(At("Body").y);
      nose.Add(At("Nose").z);
      noseHeight.Add(At("Nose").y);
      jaw.Add(math::DeltaAngle(0, FindBelow(dog->GetTransform(), "Jaw")->LocalEulerAngles().x));
      tail.Add(At("TailMesh").y);
      tailYaw.Add(At("TailMesh").x);
    });
  };
  track("Sleep", 45);
  EXPECT_LT(body.hi, restBody - 0.25f) << "lying down";
  EXPECT_LT(noseHeight.hi, At("Skull").y + 0.05f) << "head resting";
  track("Swim", 30);
  EXPECT_LT(body.hi, restBody - 0.15f) << "low in the water";
  EXPECT_GT(noseHeight.lo, body.hi + 0.1f) << "nose above the water";
  track("Bite", FramesOf("Bite"));
  EXPECT_GT(nose.hi, restNose + 0.1f) << "lunges";
  EXPECT_GT(jaw.hi, 20) << "opens its mouth";
  EXPECT_NEAR(math::DeltaAngle(0, FindBelow(dog->GetTransform(), "Jaw")->LocalEulerAngles().x), 0,
              3)
      << "and snaps it shut";
  track("Jump", FramesOf("Jump"));
  EXPECT_GT(body.hi, restBody + 0.15f);
  track("Happy", FramesOf("Happy"));
  EXPECT_GT(tail.lo, restTail) << "tail up";
  EXPECT_GT(tailYaw.Span(), 0.08f) << "wagging";
  track("Damage", FramesOf("Damage"));
  EXPECT_LT(tail.hi, restTail) << "tail down";
  track("Death", FramesOf("Death") + 30);
  const Vec3 up = FindBelow(dog->GetTransform(), "Body")->Up();
  EXPECT_LT(std::abs(up.y), 0.3f) << "on its side, and staying there";
  EXPECT_LT(body.lo, restBody - 0.2f);
}

}  // namespace
}  // namespace pt::test
