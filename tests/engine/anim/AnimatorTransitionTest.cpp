#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Idle <-> Walk on a bool (Walk back to Idle at once), any state -> Jump on a trigger, Jump
// back to Idle by exit time, Walk -> Run on a float.
constexpr const char* kLocomotion = R"({
  "parameters": [
    {"name": "Move", "type": "bool"},
    {"name": "Jump", "type": "trigger"},
    {"name": "Bark", "type": "trigger"},
    {"name": "Speed", "type": "float", "default": 0.2},
    {"name": "IDInt", "type": "int"}
  ],
  "layers": [{
    "name": "Base Layer", "default": "Idle",
    "states": [
      {"name": "Idle", "tag": "Idle", "length": 1,
       "transitions": [{"to": "Walk", "conditions": [["Move"]], "duration": 0.09}]},
      {"name": "Walk", "tag": "Move", "length": 0.5,
       "transitions": [{"to": "Idle", "conditions": [["Move", false]]},
                       {"to": "Run", "conditions": [["Speed", ">", 0.7]], "duration": 0.2}]},
      {"name": "Run", "tag": "Move", "length": 0.4,
       "transitions": [{"to": "Walk", "conditions": [["Speed", "<", 0.7]], "duration": 0.2}]},
      {"name": "Jump", "tag": "Jump", "length": 0.5, "loop": false,
       "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0}]},
      {"name": "Bark", "tag": "Horn", "length": 1,
       "transitions": [{"to": "Idle", "exitTime": 0.51, "duration": 0}]}
    ],
    "anyState": [
      {"to": "Jump", "conditions": [["Jump"]], "canTransitionToSelf": false},
      {"to": "Bark", "conditions": [["Bark"], ["IDInt", "==", 2]]}
    ]
  }]
})";

class AnimatorTransitionTest : public ::testing::Test {
 protected:
  Engine engine{HeadlessConfig()};
  Animator* anim = MakeAnimator(engine, MakeController(kLocomotion));
  std::string Current() { return anim->GetCurrentAnimatorStateInfo(0).name; }
  std::string Next() { return anim->GetNextAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTransitionTest, StartsInDefaultStateOnFirstStep) {
  EXPECT_EQ(Current(), "");
  engine.Frame();
  EXPECT_EQ(Current(), "Idle");
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0 / 30, 1e-5);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_FALSE(anim->GetNextAnimatorStateInfo(0).Valid());
}

TEST_F(AnimatorTransitionTest, BoolTransitionCrossfadesForItsDuration) {
  engine.Frame();
  anim->SetBool("Move", true);
  engine.Frame();
  // During the transition the source is current and the destination is next.
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(Current(), "Idle");
  EXPECT_EQ(Next(), "Walk");
  engine.Frame();
  engine.Frame();
  EXPECT_TRUE(anim->IsInTransition(0));  // 2/30 s of 0.09 s
  engine.Frame();                        // 3/30 s: done
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_EQ(Current(), "Walk");
  // The destination played from the transition's start: 3 frames of a 0.5 s clip.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0 / 30 / 0.5, 1e-4);
  // Back without a duration: switched within the step.
  anim->SetBool("Move", false);
  engine.Frame();
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTransitionTest, FloatConditionsCompareStrictly) {
  anim->SetBool("Move", true);
  engine.RunFrames(5);
  ASSERT_EQ(Current(), "Walk");
  anim->SetFloat("Speed", 0.7f);  // not above 0.7
  engine.Frame();
  EXPECT_FALSE(anim->IsInTransition(0));
  anim->SetFloat("Speed", 0.71f);
  engine.Frame();
  EXPECT_EQ(Next(), "Run");
}

TEST_F(AnimatorTransitionTest, TriggerIsConsumedByTheTransitionItStarts) {
  engine.Frame();
  anim->SetTrigger("Jump");
  EXPECT_TRUE(anim->GetBool("Jump") == false);  // a trigger is not read as a bool
  engine.Frame();
  EXPECT_EQ(Current(), "Jump");
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).tagHash, Animator::StringToHash("Jump"));
  // Consumed: the any-state transition does not fire again when Jump ends.
  engine.RunFrames(16);  // 0.53 s: past the exit time
  EXPECT_EQ(Current(), "Idle");
  engine.RunFrames(3);
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTransitionTest, TriggerStaysSetUntilATransitionUsesIt) {
  engine.Frame();
  anim->SetTrigger("Bark");  // Bark also needs IDInt == 2
  engine.RunFrames(10);
  EXPECT_EQ(Current(), "Idle");
  anim->SetInteger("IDInt", 2);
  engine.Frame();
  EXPECT_EQ(Current(), "Bark");
  // ResetTrigger clears a pending trigger.
  engine.RunFrames(16);
  ASSERT_EQ(Current(), "Idle");
  anim->SetTrigger("Bark");
  anim->ResetTrigger("Bark");
  engine.Frame();
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTransitionTest, AnyStateWithoutSelfTransitionDoesNotRestartItsTarget) {
  engine.Frame();
  anim->SetTrigger("Jump");
  engine.RunFrames(3);
  ASSERT_EQ(Current(), "Jump");
  const float before = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  anim->SetTrigger("Jump");
  engine.Frame();
  EXPECT_EQ(Current(), "Jump");
  EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTransitionTest, ExitTimeInsideALoopFiresOncePerPass) {
  // Bark loops (1 s) and leaves at 0.51 of a pass: 16 frames after it began.
  engine.Frame();
  anim->SetInteger("IDInt", 2);
  anim->SetTrigger("Bark");
  engine.Frame();
  ASSERT_EQ(Current(), "Bark");
  int frames = 0;
  while (Current() == "Bark" && frames < 60) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 16);
}

TEST_F(AnimatorTransitionTest, LoopingStateDoesNotReenterByLooping) {
  engine.RunFrames(95);  // more than three loops of Idle
  const auto info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.name, "Idle");
  EXPECT_NEAR(info.normalizedTime, 95.0 / 30, 1e-3);  // the loop count is the whole part
}

// Sets a parameter in its per-frame hook; the animator step of the same frame must see it.
class MoveOnFrame : public Component {
 public:
  static void Reflect(TypeBuilder<MoveOnFrame>&) {}
  int frame = 3;
  void Update() override {
    if (GetEngine().GetTime().FrameCount() == frame)
      GetComponent<Animator>()->SetBool("Move", true);
  }
};

TEST_F(AnimatorTransitionTest, ParameterSetInUpdateIsSeenByThatFramesStep) {
  anim->GetGameObject().AddComponent<MoveOnFrame>();
  engine.RunFrames(2);
  EXPECT_FALSE(anim->IsInTransition(0));
  engine.Frame();  // frame 3
  EXPECT_EQ(Next(), "Walk");
}

TEST_F(AnimatorTransitionTest, SpeedScalesStatesAndZeroTimeScaleStillEvaluates) {
  anim->speed = 2;
  engine.RunFrames(3);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 6.0 / 30, 1e-4);
  engine.GetTime().SetTimeScale(0);
  anim->SetBool("Move", true);
  engine.Frame();
  EXPECT_EQ(Next(), "Walk");  // conditions hold even while time stands
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 6.0 / 30, 1e-4);
}

TEST_F(AnimatorTransitionTest, PlayJumpsStraightToAState) {
  engine.Frame();
  anim->Play("Run");
  engine.Frame();
  EXPECT_EQ(Current(), "Run");
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Move"));
  EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Idle"));
}

TEST_F(AnimatorTransitionTest, UnknownParameterWarnsOncePerNameAndChangesNothing) {
  LogCapture log;
  engine.Frame();
  anim->SetBool("Moev", true);
  anim->SetBool("Moev", true);
  anim->SetTrigger("Moev");
  anim->SetFloat("Move", 1.0f);  // wrong kind
  EXPECT_EQ(log.Count("no parameter \"Moev\""), 1);
  EXPECT_EQ(log.Count("parameter \"Move\" is a bool, not a float"), 1);
  EXPECT_TRUE(log.Contains("'Dog'"));
  EXPECT_FALSE(anim->GetBool("Move"));
  EXPECT_EQ(anim->GetInteger("Nothing"), 0);
  engine.Frame();
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTransitionTest, TriggerSetDuringACrossfadeWaitsForItsEnd) {
  engine.Frame();
  anim->SetBool("Move", true);
  engine.Frame();
  ASSERT_TRUE(anim->IsInTransition(0));
  anim->SetTrigger("Jump");
  engine.RunFrames(2);  // still crossfading (2/30 s of 0.09 s): no second transition starts
  EXPECT_EQ(Next(), "Walk");
  engine.Frame();  // the crossfade ends in this step, and the waiting trigger is taken
  EXPECT_EQ(Current(), "Jump");
}

// A looping idle that may leave at the end of any pass, only while a bool holds.
TEST(AnimatorExitTime, LoopingStateChecksAnExitTimeOfOneAtEveryPass) {
  Engine engine{HeadlessConfig()};
  Animator* anim = MakeAnimator(engine, MakeController(R"({
    "parameters": [{"name": "Bored", "type": "bool"}],
    "layers": [{"default": "Idle", "states": [
      {"name": "Idle", "length": 0.5,
       "transitions": [{"to": "Yawn", "exitTime": 1, "conditions": [["Bored"]]}]},
      {"name": "Yawn", "length": 0.5, "loop": false,
       "transitions": [{"to": "Idle", "exitTime": 1}]}]}]})"));
  engine.RunFrames(20);  // past the first pass end with Bored clear
  anim->SetBool("Bored", true);
  int frames = 0;
  while (anim->GetCurrentAnimatorStateInfo(0).name == "Idle" && frames < 60) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 10);  // at the end of the second pass (frame 30), not at once
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Yawn");
}

TEST_F(AnimatorTransitionTest, AuthorsSeeStateChangesAndTheCurrentState) {
  LogCapture log;
  Animator* other = MakeAnimator(engine, MakeController(kLocomotion), "Cat");
  engine.GetService<AnimationSystem>().SetStateLogFilter("Dog");
  engine.Frame();
  anim->SetBool("Move", true);
  other->SetBool("Move", true);
  engine.Frame();
  EXPECT_TRUE(log.Contains("Animator 'Dog' layer \"Base Layer\": starts in Idle"));
  EXPECT_TRUE(log.Contains("Idle -> Walk (Idle -> Walk, 0.09 s)"));
  EXPECT_FALSE(log.Contains("'Cat'"));
  EXPECT_EQ(anim->Describe(), "Dog: [Base Layer] Idle #Idle 0.07 -> Walk 0%");
  engine.RunFrames(3);
  EXPECT_TRUE(log.Contains("\": in Walk"));
  other->LogDescription();
  EXPECT_TRUE(log.Contains("Animator Cat: [Base Layer] Walk #Move"));
}

TEST(AnimatorHash, IsStableAndZeroForEmpty) {
  EXPECT_EQ(Animator::StringToHash(""), 0);
  EXPECT_EQ(Animator::StringToHash("Attack"), Animator::StringToHash(std::string("Attack")));
  EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("Attack Melee"));
  // FNV-1a of "a": fixed across runs and builds.
  EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("a")), 0xe40c292cu);
}

}  // namespace
}  // namespace pt::test
