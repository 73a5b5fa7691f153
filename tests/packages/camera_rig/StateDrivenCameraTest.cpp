/*
 * Checks a rig that picks one of its child cameras by the state name of an animated target, or by
 * a state set in code, and blends between them. The brain treats the rig as one camera among
 * others, so a check on the main camera's position covers the whole chain from state to child to
 * rig to brain. The fixture's children have no targets of their own and use those set on the rig.
 * Each change of state or target takes effect in the next frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneLoader.h"
#include "tests/packages/camera_rig/RigFixtures.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// A dog with an animator, a rig with a walking and a swimming camera, and the brain.
class StateDrivenCameraTest : public ::testing::Test {
 protected:
  // The rig must exist before its children, which are parented to it, and the children before the
  // instructions that point at them.
  void SetUp() override {
    GameObject* dogObject = engine.CreateObject("Animal");
    dog = &dogObject->GetTransform();
    animator = dogObject->AddComponent<FakeAnimator>();
    animator->state = "Idle";

    engine.CreateObject("Main Camera")->AddComponent<CameraBrain>();
    GameObject* rigObject = engine.CreateObject("CM StateDrivenCamera");
    rig = rigObject->AddComponent<StateDrivenCamera>();
    // Half a second is 15 frames, the number the blend loops below rely on.
    rig->m_DefaultBlend = 0.5f;
    walk = MakeChild("CM WalkCamera", {0, 2, -4}, 10);
    swim = MakeChild("CM SwimCamera", {0, 6, -8}, 5);
    rig->AddInstruction("Swim", swim);
    rig->AddInstruction("Walk", walk);

    rig->SetFollow(dog);
    rig->SetLookAt(dog);
    rig->SetAnimatedTarget(animator);
  }

  VirtualCamera* MakeChild(const std::string& name, const Vec3& offset, int priority) {
    GameObject* o = engine.CreateObject(name, &rig->GetTransform());
    auto* v = o->AddComponent<VirtualCamera>();
    v->m_Priority = priority;
    auto* follow = o->AddComponent<CameraFollow>();
    follow->m_FollowOffset = offset;
    // Without damping a child sits exactly at its offset from the target, so any movement in
    // between comes from the blend alone.
    follow->m_XDamping = follow->m_YDamping = follow->m_ZDamping = 0;
    auto* aim = o->AddComponent<CameraAim>();
    aim->m_HorizontalDamping = aim->m_VerticalDamping = 0;
    return v;
  }
  Vec3 CameraPosition() {
    return engine.FindObjectOfType<CameraBrain>()->GetTransform().Position();
  }

  Engine engine{HeadlessConfig()};
  Transform* dog = nullptr;
  FakeAnimator* animator = nullptr;
  StateDrivenCamera* rig = nullptr;
  VirtualCamera* walk = nullptr;
  VirtualCamera* swim = nullptr;
};

TEST_F(StateDrivenCameraTest, SwitchesItsCameraWhenTheTargetsStateChanges) {
  // The first frame has no earlier camera to blend from, so the exact pose can be checked straight
  // away.
  engine.Frame();
  // No instruction for "Idle": the child with the highest priority.
  EXPECT_EQ(rig->LiveChild(), walk);
  ExpectNear(CameraPosition(), {0, 2, -4});
  ExpectNear(engine.FindObjectOfType<CameraBrain>()->GetTransform().Forward(),
             glm::normalize(Vec3(0, -2, 4)));

  animator->state = "Swim";
  engine.Frame();
  EXPECT_EQ(rig->CurrentState(), "Swim");
  EXPECT_EQ(rig->LiveChild(), swim);
  EXPECT_TRUE(rig->IsBlending());
  Vec3 first = CameraPosition();
  // Heights run from 2 on the walking camera to 6 on the swimming one. Just after the change the
  // view has left 2 but is still under 3, so it blends and does not cut.
  EXPECT_GT(first.y, 2.0f);
  EXPECT_LT(first.y, 3.0f);
  // Counts from 1 because the frame above already belongs to the blend.
  for (int i = 1; i < 15; ++i) engine.Frame();  // 0.5 s
  ExpectNear(CameraPosition(), {0, 6, -8});
  EXPECT_FALSE(rig->IsBlending());

  // The camera keeps following the dog in its new state.
  dog->SetPosition({3, 0, 0});
  engine.Frame();
  ExpectNear(CameraPosition(), {3, 6, -8});

  animator->state = "Walk";
  for (int i = 0; i < 15; ++i) engine.Frame();
  EXPECT_EQ(rig->LiveChild(), walk);
  ExpectNear(CameraPosition(), {3, 2, -4});
}

TEST_F(StateDrivenCameraTest, ARealAnimatorDrivesTheRigFromTheStartOfItsTransition) {
  std::vector<std::string> errors;
  auto controller = AnimatorController::Parse(nlohmann::json::parse(R"({
    "parameters": [{"name": "Swim", "type": "bool"}],
    "layers": [{"name": "Base Layer", "default": "Walk", "states": [
      {"name": "Walk", "transitions": [{"to": "Swim", "conditions": [["Swim"]],
                                        "duration": 0.4}]},
      {"name": "Swim"}]}]})"),
                                              "animators/Rig.json", nullptr, errors);
  ASSERT_TRUE(controller) << (errors.empty() ? "" : errors[0]);
  // The fake animator stays on the same object, so the rig has to be pointed at the new component
  // explicitly.
  auto* real = dog->GetGameObject().AddComponent<Animator>();
  real->SetController(controller);
  rig->SetAnimatedTarget(real);
  engine.Frame();
  EXPECT_EQ(rig->CurrentState(), "Walk");
  EXPECT_EQ(rig->LiveChild(), walk);

  real->SetBool("Swim", true);
  engine.Frame();
  // The transition lasts 0.4 s, or 12 frames, so after one frame it is still under way. If it were
  // over, the checks below would not show that the rig looks ahead.
  ASSERT_TRUE(real->IsInTransition(0)) << "the test needs the transition under way";
  EXPECT_EQ(real->GetCurrentAnimatorStateInfo(0).name, "Walk");
  // The animator still reports Walk as its current state while the rig already takes the state
  // being entered, so the camera starts to move with the transition and not after it.
  EXPECT_EQ(rig->CurrentState(), "Swim");
  EXPECT_EQ(rig->LiveChild(), swim);
}

TEST_F(StateDrivenCameraTest, CodeDrivenStateWithoutAnAnimatedTarget) {
  rig->SetAnimatedTarget(nullptr);
  // This state is kept while an animated target overrides it, and it comes back into use at the
  // end of the test.
  rig->SetState("Swim");
  engine.Frame();
  EXPECT_EQ(rig->LiveChild(), swim);
  // The animated target destroyed: the rig falls back on the state set in code.
  rig->SetAnimatedTarget(animator);
  animator->state = "Walk";
  engine.Frame();
  EXPECT_EQ(rig->LiveChild(), walk);
  // Only the component is destroyed. The dog's object lives on and is still followed.
  engine.Destroy(animator);
  engine.Frame();
  EXPECT_EQ(rig->LiveChild(), swim);
}

TEST_F(StateDrivenCameraTest, RetargetingAndOffsetsOfAChildFoundByName) {
  // What a close view of a prop does: new targets, a new offset, then everything put back.
  GameObject* bomb = engine.CreateObject("Bomb");
  bomb->GetTransform().SetPosition({20, 0, 0});
  // Any component that reports a state can serve as the animated target, here one on a prop. No
  // instruction names Blink.
  auto* light = bomb->AddComponent<FakeAnimator>();
  light->state = "Blink";
  engine.Frame();

  VirtualCamera* child = rig->FindChildCamera("CM WalkCamera");
  ASSERT_EQ(child, walk);
  EXPECT_EQ(rig->FindChildCamera("CM Nothing"), nullptr);
  CameraFollow* follow = child->GetFollowComponent();
  CameraAim* aim = child->GetAimComponent();
  ASSERT_TRUE(follow && aim);
  // Everything changed below is shared by later frames, so the old values are saved first and put
  // back by the same setters.
  Transform* savedTarget = rig->GetFollow();
  Vec3 savedFollow = follow->m_FollowOffset;
  Vec3 savedAim = aim->m_TrackedObjectOffset;

  rig->SetFollow(&bomb->GetTransform());
  rig->SetLookAt(&bomb->GetTransform());
  rig->SetAnimatedTarget(light);
  follow->m_FollowOffset = {0, 3, 0.5f};
  aim->m_TrackedObjectOffset = {0, 0, 0};
  engine.Frame();
  EXPECT_EQ(rig->LiveChild(), walk) << "an unknown state shows the default child";
  // The live child is the same before and after, so there is no blend and the new place, (20, 0,
  // 0) plus the offset, is reached in one frame.
  ExpectNear(CameraPosition(), {20, 3, 0.5f});

  rig->SetFollow(savedTarget);
  rig->SetLookAt(savedTarget);
  rig->SetAnimatedTarget(animator);
  follow->m_FollowOffset = savedFollow;
  aim->m_TrackedObjectOffset = savedAim;
  engine.Frame();
  ExpectNear(CameraPosition(), {0, 2, -4});
}

TEST_F(StateDrivenCameraTest, DisabledChildIsSkippedAndTheRigItselfCompetesByPriority) {
  // Switched off before the first frame, so the rig never shows this child. The other one is
  // chosen although its priority is lower.
  walk->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(rig->LiveChild(), swim);

  // A free camera of higher priority beats the whole rig; deactivating it gives the rig back.
  GameObject* free = engine.CreateObject("Free");
  free->GetTransform().SetPosition({-5, 1, 0});
  auto* freeCamera = free->AddComponent<VirtualCamera>();
  freeCamera->m_Priority = 50;
  // This is the brain's blend between the rig and the free camera, separate from the rig's blend
  // between its children. At 0 each handover is complete after one frame.
  engine.FindObjectOfType<CameraBrain>()->m_DefaultBlend = 0;
  engine.Frame();
  ExpectNear(CameraPosition(), {-5, 1, 0});
  free->SetActive(false);
  engine.Frame();
  ExpectNear(CameraPosition(), {0, 6, -8});
}

TEST_F(StateDrivenCameraTest, RigLoadsFromSceneData) {
  // Must exist before the load, since it is there to collect the errors logged during it.
  LogCapture log;
  auto data = nlohmann::json::parse(R"({"objects": [
    {"id": "rig", "name": "Rig", "components": [{"type": "StateDrivenCamera", "fields": {
       "m_DefaultBlend": 0, "m_Priority": 30,
       "m_Instructions": [{"m_State": "Run", "m_VirtualCamera": {"ref": "run"}}]}}],
     "children": [
       {"id": "idle", "name": "IdleCam", "position": [1, 1, 1],
        "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 10}}]},
       {"id": "run", "name": "RunCam", "position": [2, 2, 2],
        "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 1, "m_FieldOfView": 70}},
                       {"type": "CameraFollow", "fields": {"m_FollowOffset": [0, 1, -2], "m_XDamping": 0.5}}]}]}]})");
  GameObject* root = SceneLoader(engine).BuildTemplate(data, "rig.json", nullptr, nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  auto* loaded = root->GetComponent<StateDrivenCamera>();
  ASSERT_EQ(loaded->m_Instructions.size(), 1u);
  // The instruction refers to a child that comes later in the data, so the link has to be resolved
  // to the built component.
  EXPECT_EQ(loaded->m_Instructions[0].m_VirtualCamera.Get(), loaded->FindChildCamera("RunCam"));
  EXPECT_EQ(loaded->FindChildCamera("RunCam")->GetFollowComponent()->m_FollowOffset,
            Vec3(0, 1, -2));

  // RunCam has the lower priority of the two children, 1 against 10, so only the instruction can
  // bring it up. The fixture's rig is in the scene too, and the loaded one has to win over it with
  // its priority of 30.
  loaded->SetState("Run");
  engine.Frame();
  EXPECT_EQ(loaded->LiveChild(), loaded->FindChildCamera("RunCam"));
  EXPECT_EQ(engine.FindObjectOfType<CameraBrain>()->Output().fieldOfView, 70.0f);
  // No follow target: the camera stays where its object is.
  ExpectNear(CameraPosition(), {2, 2, 2});
}

}  // namespace
}  // namespace pt::test
