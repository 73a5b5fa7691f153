/*
 * Loads the animator controllers found in the assets folder and drives the one called Dog, on a
 * built quadruped, through walking, jumping, swimming, sleep and death. Tests set animator
 * parameters, step frames, then read layer 0's state by name or tag. The state behaviours carry
 * results the other way: on state changes they look up DogFacade on the animator's own object and
 * update its flag and counters, or write an integer parameter back to the animator.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/anim/QuadrupedRig.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Stand-ins for the game's dog facade and its three state behaviours, reduced to what the
// controller's wiring depends on: jump states flag the dog, idle machines draw IDInt, idle
// entries count towards sleep.
class DogFacade : public Component {
 public:
  static void Reflect(TypeBuilder<DogFacade>&) {}
  // Idle entries needed before sleep is chosen; 0 makes SleepAnimBehavior return at once.
  int GotoSleep = 0;
  // Idle entries counted so far. Entering a jump state or choosing sleep sets it back to 0.
  int tired = 0;
  bool jump = false;
};

class JumpAnimBehavior : public StateMachineBehaviour {
 public:
  static void Reflect(BehaviourBuilder<JumpAnimBehavior>&) {}
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
    if (auto* d = a.GetComponent<DogFacade>()) d->jump = true, d->tired = 0;
  }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
    if (auto* d = a.GetComponent<DogFacade>()) d->jump = false;
  }
};

class RandomAnimBehavior : public StateMachineBehaviour {
 public:
  std::string Parameter = "IDInt";
  int Range = 0;
  static void Reflect(BehaviourBuilder<RandomAnimBehavior>& b) {
    b.Field("Parameter", &RandomAnimBehavior::Parameter).Field("Range", &RandomAnimBehavior::Range);
  }
  void OnStateMachineEnter(Animator& a, int32_t) override {
    a.SetInteger(Parameter, a.GetEngine().GetRandom().Range(1, Range + 1));
  }
};

// Plays two roles, picked by the tag of the layer's current state: under "Idle" it counts on the
// facade, elsewhere in its own currentCycle. Both end by writing transitionID to IDInt; the
// behaviour never switches state itself.
class SleepAnimBehavior : public StateMachineBehaviour {
 public:
  bool CyclesFromController = false;
  // currentCycle is a running count, so Reflect leaves it out.
  int Cycles = 0, transitionID = 0, currentCycle = 0;
  static void Reflect(BehaviourBuilder<SleepAnimBehavior>& b) {
    b.Field("CyclesFromController", &SleepAnimBehavior::CyclesFromController)
        .Field("Cycles", &SleepAnimBehavior::Cycles)
        .Field("transitionID", &SleepAnimBehavior::transitionID);
  }
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int layer) override {
    auto* d = a.GetComponent<DogFacade>();
    if (!d || d->GotoSleep == 0) return;
    // Asks the layer, not the info passed in. While a transition runs, the current state is still
    // the one being left.
    if (a.GetCurrentAnimatorStateInfo(layer).IsTag("Idle")) {
      currentCycle = 0;
      // With GotoSleep = 3, the first two entries only count; the third writes transitionID and
      // restarts from 0.
      if (++d->tired >= d->GotoSleep) {
        a.SetInteger("IDInt", transitionID);
        d->tired = 0;
      }
      return;
    }
    const int limit = CyclesFromController ? d->GotoSleep : Cycles;
    // A limit of 0 or less stops the test before the increment, so nothing is counted and IDInt
    // stays as it is.
    if (limit > 0 && ++currentCycle >= limit) {
      a.SetInteger("IDInt", transitionID);
      currentCycle = 0;
    }
  }
};

PT_REGISTER_STATE_BEHAVIOUR(JumpAnimBehavior);
PT_REGISTER_STATE_BEHAVIOUR(RandomAnimBehavior);
PT_REGISTER_STATE_BEHAVIOUR(SleepAnimBehavior);

TEST(AnimatorAssets, EveryControllerFileReadsWithoutErrors) {
  Engine engine{HeadlessConfig()};
  LogCapture log;
  auto& system = engine.GetService<AnimationSystem>();
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(engine.GetResources().AssetsPath() + "/animators")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NE(system.LoadController(entry.path().stem().string()), nullptr);
    ++count;
  }
  // Keeps the test from passing on a folder where the loop found next to nothing.
  EXPECT_GE(count, 4);
  // The message is built only on failure, so front() is not reached on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(AnimatorAssets, DogDeclaresEveryParameterTheGameSets) {
  Engine engine{HeadlessConfig()};
  auto dog = engine.GetService<AnimationSystem>().LoadController("Dog");
  ASSERT_NE(dog, nullptr);
  using T = AnimatorParameterType;
  const std::vector<std::pair<std::string, T>> expected = {
      {"IDInt", T::Int},       {"Stand", T::Bool},       {"Move", T::Bool},
      {"MoveSpeed", T::Float}, {"Horizontal", T::Float}, {"Vertical", T::Float},
      {"Jump", T::Trigger},    {"Spring", T::Trigger},   {"Attack", T::Trigger},
      {"Horn", T::Trigger},    {"Pick", T::Bool},        {"Drive", T::Bool},
      {"Swim", T::Bool},       {"Eat", T::Trigger},      {"Sleep", T::Trigger},
      {"Happy", T::Trigger},   {"Damage", T::Trigger},   {"Death", T::Bool}};
  for (const auto& [name, type] : expected) {
    const int i = dog->FindParameter(name);
    // Must stop the test here: a negative index would be used on parameters below.
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(dog->parameters[i].type, type) << name;
  }
}

class DogControllerTest : public ::testing::Test {
 protected:
  DogControllerTest() {
    BuildQuadruped(engine, dog->GetTransform());
    facade = dog->AddComponent<DogFacade>();
    anim = dog->AddComponent<Animator>();
    anim->controller = "Dog";
  }
  // Members initialise in declaration order: the log exists before the engine starts and outlives
  // it, and dog needs the engine.
  LogCapture log;
  Engine engine{HeadlessConfig()};
  GameObject* dog = engine.CreateObject("Dog");
  DogFacade* facade;
  Animator* anim;

  AnimatorStateInfo State() { return anim->GetCurrentAnimatorStateInfo(0); }
  // Steps until layer 0 is in `state` (and out of any transition); false after `seconds`.
  bool RunUntil(const std::string& state, double seconds = 10) {
    // Budgets 30 frames a second, so the default 10 seconds is 300 frames. At least one frame runs
    // before the first check.
    for (int i = 0; i < seconds * 30; ++i) {
      engine.Frame();
      if (State().IsName(state) && !anim->IsInTransition(0)) return true;
    }
    return false;
  }
};

TEST_F(DogControllerTest, MovesThroughLocomotionAndBites) {
  engine.Frame();
  EXPECT_TRUE(State().IsTag("Idle")) << State().name;
  anim->SetBool("Move", true);
  anim->SetFloat("MoveSpeed", 0.5f);
  ASSERT_TRUE(RunUntil("Walk"));
  const float leg = dog->GetTransform().Find("Body/LegFL")->LocalEulerAngles().x;
  engine.RunFrames(5);
  EXPECT_NE(dog->GetTransform().Find("Body/LegFL")->LocalEulerAngles().x, leg);  // legs swing
  anim->SetFloat("MoveSpeed", 1.0f);
  ASSERT_TRUE(RunUntil("Run"));
  anim->SetTrigger("Attack");
  engine.Frame();
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsTag("Attack Melee"));
  // Run is still the current state while the bite blends in; RunUntil's transition check stops
  // that from counting as the return.
  ASSERT_TRUE(RunUntil("Run", 2));  // back to running once the bite is over
  anim->SetBool("Move", false);
  // If the named idle is not reached in time, ending in another state tagged Idle is accepted too.
  EXPECT_TRUE(RunUntil("Idles.Idle") || State().IsTag("Idle"));
  anim->SetTrigger("Attack");
  engine.Frame();
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsTag("Attack"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // A missing bone logs a warning, which the error check above would not catch.
  EXPECT_FALSE(log.Contains("has no child"));
}

TEST_F(DogControllerTest, JumpStatesFlagTheDogWhilePlaying) {
  engine.Frame();
  anim->SetTrigger("Jump");
  engine.Frame();
  EXPECT_TRUE(facade->jump);
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsTag("Jump"));
  engine.RunFrames(40);
  EXPECT_FALSE(facade->jump);
  EXPECT_FALSE(State().IsTag("Jump"));
}

TEST_F(DogControllerTest, SwimsInWaterAndLeavesIt) {
  engine.Frame();
  anim->SetBool("Swim", true);
  ASSERT_TRUE(RunUntil("SwimIdle"));
  anim->SetBool("Move", true);
  ASSERT_TRUE(RunUntil("Swimming.Swim"));
  // Move stays set, so the dog comes out of the water walking.
  anim->SetBool("Swim", false);
  EXPECT_TRUE(RunUntil("Walk"));
}

TEST_F(DogControllerTest, FallsAsleepAfterIdleCyclesAndWakesUp) {
  facade->GotoSleep = 3;
  ASSERT_TRUE(RunUntil("Sleeping.Sleep", 40));
  EXPECT_EQ(facade->tired, 0);
  // Waking needs no input from the test.
  EXPECT_TRUE(RunUntil("WakeUp", 20));
  EXPECT_TRUE(RunUntil("Idles.Idle", 10) || State().IsTag("Idle"));
}

TEST_F(DogControllerTest, NeverSleepsWithoutGotoSleep) {
  // Covers the same 40 seconds that the sleep test allows for falling asleep.
  for (int i = 0; i < 40 * 30; ++i) {
    engine.Frame();
    ASSERT_FALSE(State().IsTag("Sleep")) << "frame " << i;
  }
}

TEST_F(DogControllerTest, DeathHoldsUntilRevived) {
  engine.Frame();
  anim->SetBool("Death", true);
  ASSERT_TRUE(RunUntil("Death"));
  anim->SetTrigger("Damage");
  anim->SetTrigger("Jump");
  engine.RunFrames(30);
  EXPECT_TRUE(State().IsName("Death"));
  anim->SetBool("Death", false);
  // Triggers not used up during Death could still be set and would compete with the return to
  // idle.
  anim->ResetTrigger("Damage");
  anim->ResetTrigger("Jump");
  EXPECT_TRUE(RunUntil("Idles.Idle") || State().IsTag("Idle"));
}

}  // namespace
}  // namespace pt::test
