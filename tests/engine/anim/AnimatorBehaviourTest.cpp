#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

PT_REGISTER_STATE_BEHAVIOUR(JournalBehaviour);

// Picks a value for an int parameter when its machine is entered, as an idle randomiser does.
class PickOnEntry : public StateMachineBehaviour {
 public:
  std::string Parameter = "IDInt";
  int Value = 0;
  static void Reflect(BehaviourBuilder<PickOnEntry>& b) {
    b.Field("Parameter", &PickOnEntry::Parameter).Field("Value", &PickOnEntry::Value);
  }
  void OnStateMachineEnter(Animator& a, int32_t) override { a.SetInteger(Parameter, Value); }
};
PT_REGISTER_STATE_BEHAVIOUR(PickOnEntry);

constexpr const char* kHooks = R"({
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "Snap", "type": "trigger"},
                 {"name": "IDInt", "type": "int"}, {"name": "Pick", "type": "int", "default": 2}],
  "layers": [{
    "name": "Base Layer", "default": "A",
    "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "root"}}],
    "states": [
      {"name": "A", "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "a"}}],
       "transitions": [{"to": "B", "conditions": [["Go"]], "duration": 0.09},
                       {"to": "Idles", "conditions": [["Snap"]]}]},
      {"name": "B", "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "b"}}],
       "transitions": [{"to": "A", "conditions": [["Go", false]], "duration": 0}]}
    ],
    "machines": [{
      "name": "Idles", "default": "Idle",
      "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "idles"}},
                     {"type": "PickOnEntry", "fields": {"Value": 2}}],
      "entry": [{"to": "Sniff", "conditions": [["IDInt", "==", 1]]},
                {"to": "Scratch", "conditions": [["IDInt", "==", 2]]}],
      "transitions": [{"to": "A", "conditions": [["Go"]]}],
      "states": [
        {"name": "Idle", "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "idle"}}],
         "transitions": [{"exit": true, "exitTime": 1}]},
        {"name": "Sniff", "transitions": [{"exit": true, "exitTime": 1}]},
        {"name": "Scratch", "tag": "Idle", "length": 0.2,
         "behaviours": [{"type": "JournalBehaviour", "fields": {"label": "scratch"}}],
         "transitions": [{"exit": true, "exitTime": 1}]}
      ]
    }]
  }]
})";

class AnimatorBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { JournalBehaviour::Take(); }
  std::vector<std::string> errors;
  Engine engine{HeadlessConfig()};
  Animator* anim = MakeAnimator(engine, MakeController(kHooks, &errors));
  using Lines = std::vector<std::string>;
};

TEST_F(AnimatorBehaviourTest, ControllerReadsCleanly) {
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimatorBehaviourTest, EnterRunsWhenTransitionBeginsExitWhenItEnds) {
  engine.Frame();
  // The layer's own behaviour hears the layer start and, after the state's, every state hook.
  EXPECT_EQ(JournalBehaviour::Take(),
            (Lines{"root:MachineEnter", "a:Enter:A cur=A", "root:Enter:A cur=A"}));
  anim->SetBool("Go", true);
  engine.Frame();
  // Entered at the start of the crossfade, while the source is still current.
  EXPECT_EQ(JournalBehaviour::Take(), (Lines{"b:Enter:B cur=A", "root:Enter:B cur=A"}));
  engine.RunFrames(2);
  EXPECT_TRUE(JournalBehaviour::Take().empty());
  engine.Frame();
  EXPECT_EQ(JournalBehaviour::Take(), (Lines{"a:Exit:A cur=B", "root:Exit:A cur=B"}));
  // Without a duration: the source leaves and the destination enters in the same step, and
  // the destination is already current for both.
  anim->SetBool("Go", false);
  engine.Frame();
  EXPECT_EQ(JournalBehaviour::Take(), (Lines{"b:Exit:B cur=A", "root:Exit:B cur=A",
                                             "a:Enter:A cur=A", "root:Enter:A cur=A"}));
}

TEST_F(AnimatorBehaviourTest, MachineEntryHooksRunBeforeEntryChoosesByInt) {
  engine.Frame();
  JournalBehaviour::Take();
  anim->SetTrigger("Snap");
  engine.Frame();
  // The machine's behaviours set IDInt to 2 first, so its entry picks Scratch.
  EXPECT_EQ(JournalBehaviour::Take(),
            (Lines{"idles:MachineEnter", "a:Exit:A cur=Scratch", "root:Exit:A cur=Scratch",
                   "scratch:Enter:Scratch cur=Scratch", "idles:Enter:Scratch cur=Scratch",
                   "root:Enter:Scratch cur=Scratch"}));
  EXPECT_EQ(anim->GetInteger("IDInt"), 2);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).fullPath, "Base Layer.Idles.Scratch");
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idles.Scratch"));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Idle"));
  // Its exit leads through the layer's entry (default A), and the machine hears it leave.
  engine.RunFrames(7);
  EXPECT_EQ(JournalBehaviour::Take(),
            (Lines{"idles:MachineExit", "root:MachineEnter", "scratch:Exit:Scratch cur=A",
                   "idles:Exit:Scratch cur=A", "root:Exit:Scratch cur=A", "a:Enter:A cur=A",
                   "root:Enter:A cur=A"}));
}

TEST_F(AnimatorBehaviourTest, MachineTransitionsApplyToEveryStateInside) {
  engine.Frame();
  anim->SetTrigger("Snap");
  engine.Frame();
  ASSERT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Scratch");
  anim->SetBool("Go", true);
  engine.Frame();
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "A");
}

TEST_F(AnimatorBehaviourTest, EachAnimatorHasItsOwnBehaviours) {
  Animator* other = MakeAnimator(engine, MakeController(kHooks), "Other");
  engine.Frame();
  EXPECT_EQ(JournalBehaviour::Take().size(), 6u);  // both started and entered A, each once
  other->SetBool("Go", true);
  engine.Frame();
  EXPECT_EQ(JournalBehaviour::Take(), (Lines{"b:Enter:B cur=A", "root:Enter:B cur=A"}));
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "A");
  EXPECT_FALSE(anim->IsInTransition(0));
}

}  // namespace
}  // namespace pt::test
