#include <gtest/gtest.h>

#include "engine/anim/ProceduralClip.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Stand: the tail held at 30 degrees about y. Wag: the tail swings ±40 about y once a second
// and the body bobs; Lie: the body lowered by 0.3. Carry (second layer): the head raised 20.
constexpr const char* kPoses = R"({
  "parameters": [{"name": "Wag", "type": "bool"}, {"name": "Pick", "type": "bool"},
                 {"name": "Turn", "type": "bool"}],
  "clips": {
    "Stand": {"length": 1, "bones": {"Tail": {"rotation": {"y": 30}}}},
    "Wag": {"length": 1, "bones": {"Tail": {"rotation": {"y": [40, 1, 0, 0]}},
                                   "Body": {"position": {"y": [0.1, 2, 0.25, 0]}}}},
    "Lie": {"length": 1, "loop": false, "bones": {"Body": {"position": {"y": -0.3}}}},
    "Carry": {"length": 1, "bones": {"Head": {"rotation": {"x": -20}}}},
    "Turn": {"length": 1, "rootRotation": [0, 90, 0], "bones": {"Ghost": {"rotation": {"x": 5}}}}
  },
  "layers": [
    {"name": "Base Layer", "default": "Stand",
     "states": [
       {"name": "Stand", "clip": "Stand",
        "transitions": [{"to": "Wag", "conditions": [["Wag"]], "duration": 0.5},
                        {"to": "Turn", "conditions": [["Turn"]]}]},
       {"name": "Wag", "clip": "Wag",
        "transitions": [{"to": "Stand", "conditions": [["Wag", false]]}]},
       {"name": "Turn", "clip": "Turn",
        "transitions": [{"to": "Stand", "conditions": [["Turn", false]]}]}
     ]},
    {"name": "Carry", "weight": 1, "default": "Empty",
     "states": [
       {"name": "Empty", "transitions": [{"to": "Carry", "conditions": [["Pick"]]}]},
       {"name": "Carry", "clip": "Carry", "transitions": [{"to": "Empty", "conditions": [["Pick", false]]}]}
     ]}
  ]
})";

class PoseTest : public ::testing::Test {
 protected:
  PoseTest() {
    // A model built of named children, as the templates build dogs from primitives.
    Transform& root = anim->GetTransform();
    body = &engine.CreateObject("Body", &root)->GetTransform();
    body->SetLocalPosition(Vec3(0, 0.5f, 0));
    head = &engine.CreateObject("Head", body)->GetTransform();
    tail = &engine.CreateObject("Tail", body)->GetTransform();
    tail->SetLocalEulerAngles(Vec3(0, 10, 0));
  }
  LogCapture log;
  Engine engine{HeadlessConfig()};
  std::shared_ptr<const AnimatorController> controller = MakeController(kPoses);
  Animator* anim = MakeAnimator(engine, controller);
  Transform *body, *head, *tail;
  float TailYaw() { return math::DeltaAngle(0, tail->LocalEulerAngles().y); }
};

TEST_F(PoseTest, ClipPosesNamedChildrenOnTopOfTheirRestPose) {
  engine.Frame();
  EXPECT_NEAR(TailYaw(), 40, 1e-3);  // 30 on top of the rest pose's 10
  EXPECT_NEAR(tail->LocalEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-6);
}

TEST_F(PoseTest, TransitionsCrossfadeAndOscillationsFollowTheClock) {
  engine.Frame();
  anim->SetBool("Wag", true);
  engine.Frame();  // the 0.5 s crossfade begins; Wag starts at 0
  engine.RunFrames(7);
  // 7 frames in: weight 7/15 of Wag (tail at 40 sin(2π·7/30)) against 30 of Stand.
  const float w = 7.0f / 15, u = 7.0f / 30;
  const float wag = 40 * std::sin(6.2831853f * u);
  EXPECT_NEAR(TailYaw(), 10 + 30 * (1 - w) + wag * w, 0.05);
  // Body moves only in Wag: its offset fades in by the weight.
  const float bob = 0.1f * std::sin(6.2831853f * (2 * u + 0.25f));
  EXPECT_NEAR(body->LocalPosition().y, 0.5f + bob * w, 1e-3);
  engine.RunFrames(9);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_NEAR(TailYaw(), 10 + 40 * std::sin(6.2831853f * 16 / 30), 0.05);
}

TEST_F(PoseTest, UpperLayerOverridesOnlyItsBonesByWeight) {
  engine.Frame();
  EXPECT_NEAR(head->LocalEulerAngles().x, 0, 1e-3);
  anim->SetBool("Pick", true);
  engine.Frame();
  EXPECT_NEAR(math::DeltaAngle(0, head->LocalEulerAngles().x), -20, 1e-3);
  EXPECT_NEAR(TailYaw(), 40, 1e-3);  // the base layer's tail is untouched
  anim->SetLayerWeight(1, 0.5f);
  engine.Frame();
  EXPECT_NEAR(math::DeltaAngle(0, head->LocalEulerAngles().x), -10, 1e-3);
}

// Out of every camera's view a culling animator keeps stepping its states but leaves its bones
// still; in view, or set to always animate, it poses them.
TEST_F(PoseTest, CullingAnimatorLeavesItsBonesStillOutOfView) {
  engine.CreateObject("Camera")->AddComponent<Camera>()->farClipPlane = 100;
  tail->GetGameObject().AddComponent<MeshRenderer>();
  anim->SetBool("Wag", true);
  using Mode = Animator::CullingMode;
  struct Case {
    Mode mode;
    float z;  // 10 before the camera, -10 behind it
    bool posed;
  };
  for (const Case& c :
       {Case{Mode::AlwaysAnimate, -10, true}, Case{Mode::CullUpdateTransforms, 10, true},
        Case{Mode::CullUpdateTransforms, -10, false}}) {
    SCOPED_TRACE(c.z);
    anim->cullingMode = c.mode;
    anim->GetTransform().SetPosition(Vec3(0, 0, c.z));
    engine.RunFrames(20);  // past the crossfade, the view settled
    const float yaw = TailYaw();
    const float time = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    engine.RunFrames(3);
    EXPECT_EQ(anim->PosedLastStep(), c.posed);
    EXPECT_EQ(std::fabs(TailYaw() - yaw) > 1e-3f, c.posed);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
  }
}

TEST(PoseLayers, AdditiveLayerAddsToThePoseBelow) {
  Engine engine{HeadlessConfig()};
  Animator* anim = MakeAnimator(engine, MakeController(R"({
    "clips": {"Lift": {"length": 1, "bones": {"Head": {"rotation": {"x": -30}}}},
              "Nod": {"length": 1, "bones": {"Head": {"rotation": {"x": 10}}}}},
    "layers": [{"default": "Lift", "states": [{"name": "Lift", "clip": "Lift"}]},
               {"name": "Nodding", "blending": "additive", "weight": 0.5,
                "states": [{"name": "Nod", "clip": "Nod"}]}]})"));
  Transform& head = engine.CreateObject("Head", &anim->GetTransform())->GetTransform();
  engine.Frame();
  EXPECT_NEAR(math::DeltaAngle(0, head.LocalEulerAngles().x), -30 + 5, 1e-3);
}

TEST_F(PoseTest, MissingBoneIsSkippedWithOneWarningPerController) {
  engine.Frame();
  EXPECT_EQ(log.Count("has no child \"Ghost\""), 1);
  EXPECT_TRUE(log.Contains("animators/Test.json"));
  // A second dog on the same controller, also without a "Ghost": no second warning.
  Animator* second = MakeAnimator(engine, controller, "Dog2");
  engine.CreateObject("Tail", &second->GetTransform());
  engine.RunFrames(2);
  EXPECT_EQ(log.Count("has no child"), 1);
  EXPECT_NEAR(TailYaw(), 40, 1e-3);
}

// Takes over root motion: remembers the deltas instead of letting the animator apply them.
class RootMotionTaker : public Component {
 public:
  static void Reflect(TypeBuilder<RootMotionTaker>&) {}
  Quat last{1, 0, 0, 0};
  int calls = 0;
  void OnAnimatorMove() override {
    last = GetComponent<Animator>()->DeltaRotation();
    ++calls;
  }
};

TEST_F(PoseTest, RootRotationGoesToTheTakeOverHookOrIsApplied) {
  anim->applyRootMotion = true;
  anim->SetBool("Turn", true);
  engine.Frame();
  engine.RunFrames(3);
  // Applied by the animator itself: 90 degrees a second about y, from the first step.
  EXPECT_NEAR(anim->GetTransform().EulerAngles().y, 90.0f * 4 / 30, 1e-3);
  auto* taker = anim->GetGameObject().AddComponent<RootMotionTaker>();
  const float before = anim->GetTransform().EulerAngles().y;
  engine.Frame();
  EXPECT_EQ(taker->calls, 1);
  EXPECT_NEAR(math::Angle(taker->last, math::Euler(0, 3, 0)), 0, 1e-3);
  EXPECT_NEAR(anim->GetTransform().EulerAngles().y, before, 1e-4);  // left to the hook
}

TEST_F(PoseTest, BoneMovedByOtherCodeKeepsItsNewPlaceUnderThePose) {
  anim->SetBool("Wag", true);
  engine.RunFrames(20);
  ASSERT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Wag");
  // The game lifts the body (say, onto a seat): the bob goes on around the new height.
  body->SetLocalPosition(body->LocalPosition() + Vec3(0, 1, 0));
  engine.Frame();
  const float u = 21.0f / 30 - 1.0f / 30;  // Wag began one frame after the first
  const float bob = 0.1f * std::sin(6.2831853f * (2 * u + 0.25f));
  EXPECT_NEAR(body->LocalPosition().y, 1.5f + bob, 1e-3);
}

TEST_F(PoseTest, BoneTurnedByOtherCodeKeepsTheTurn) {
  engine.Frame();  // Stand holds the tail at a fixed offset
  const Quat turned = tail->LocalRotation() * math::Euler(Vec3(0, 0, 30));
  tail->SetLocalRotation(turned);
  engine.Frame();
  EXPECT_NEAR(math::Angle(tail->LocalRotation(), turned), 0, 1e-3);
}

TEST(ClipChannel, ShapesAtTheirKeyPoints) {
  struct Case {
    const char* json;
    float u, expect;
  };
  const Case cases[] = {
      {R"([10, 1, 0, 5])", 0.25f, 15},  // sine peak on top of the offset
      {R"([10, 2, 0.25, 0])", 0.5f, 10},
      {R"({"amplitude": 360, "shape": "ramp"})", 0.5f, 180},
      {R"({"amplitude": 360, "shape": "ramp"})", 0.0f, 0},
      // A one-shot ramp ends fully turned instead of snapping back to its start.
      {R"({"amplitude": 90, "shape": "ramp"})", 1.0f, 90},
      {R"({"amplitude": -0.3, "shape": "ease"})", 0.5f, -0.15f},
      {R"({"amplitude": -0.3, "shape": "ease", "cycles": 2})", 0.75f, -0.3f},  // reached, held
      {R"({"amplitude": 80, "shape": "ease", "offset": 10})", 0.0f, 10},
      {R"(-7)", 0.6f, -7},
  };
  for (const Case& c : cases) {
    ProceduralClip clip;
    std::string error;
    const std::string json =
        std::string(R"({"bones": {"Leg": {"rotation": {"x": )") + c.json + "}}}}";
    ASSERT_TRUE(ProceduralClip::Parse(nlohmann::json::parse(json), "c", clip, error)) << error;
    EXPECT_NEAR(clip.bones[0].channels[0].Value(c.u), c.expect, 1e-4) << c.json << " at " << c.u;
  }
  ProceduralClip clip;
  std::string error;
  EXPECT_FALSE(ProceduralClip::Parse(
      nlohmann::json::parse(R"({"bones": {"Leg": {"rotation": {"x": {"shape": "bounce"}}}}})"), "c",
      clip, error));
  EXPECT_NE(error.find("\"shape\" must be"), std::string::npos) << error;
}

}  // namespace
}  // namespace pt::test
