/*
 * Checks how a dog's animator behaviours count idle and rest cycles and send it on by setting
 * "IDInt". A small controller with one idle and one rest state holds the animator still while the
 * tests call the behaviours by hand, as if a state had been entered. The component on the dog
 * keeps the idle count, the mount and jump flags and a copy of the last id; the sleep behaviour
 * keeps the rest count. The last test runs the real dog from idling to sleep and back to running.
 */
#include "engine/anim/AnimatorController.h"
#include "game/player/JumpAnimBehavior.h"
#include "game/player/RandomAnimBehavior.h"
#include "game/player/SleepAnimBehavior.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

// Only "Rest" drives a transition. "IDInt" drives none, so the tests can set and read it without
// leaving the state. The tags decide which count applies: "Idle" uses the dog's, "Sleep" the
// behaviour's own.
constexpr const char* kController = R"({
  "parameters": [{"name": "IDInt", "type": "int"}, {"name": "Stand", "type": "bool"},
                 {"name": "Jump", "type": "trigger"}, {"name": "Rest", "type": "bool"}],
  "layers": [{"name": "Base Layer", "default": "Idle", "states": [
    {"name": "Idle", "tag": "Idle", "transitions": [{"to": "Rest", "conditions": [["Rest"]]}]},
    {"name": "Rest", "tag": "Sleep", "transitions": [{"to": "Idle", "conditions": [["Rest", false]]}]}
  ]}]})";

// A dog object with an animator in a known state, and its behaviours called as the animator
// would call them.
class AnimalAnimatorTest : public ::testing::Test {
 protected:
  AnimalAnimatorTest() {
    GameObject* dog = engine.CreateObject("Dog");
    animator = dog->AddComponent<Animator>();
    std::vector<std::string> errors;
    animator->SetController(AnimatorController::Parse(Json::parse(kController),
                                                      "animators/Test.json", nullptr, errors));
    EXPECT_TRUE(errors.empty());
    animal = dog->AddComponent<AnimalAnimator>();
    // Any value other than 0 would do: 0 means still awake in these tests, 10 that the dog was
    // sent on.
    sleep.transitionID = 10;
    engine.Frame();
  }
  // The state info passed in is empty, so the behaviour has to find the tag through the animator
  // itself.
  void EnterSleepState() { sleep.OnStateEnter(*animator, {}, 0); }
  // The frame lets the animator take the transition, so the tag has changed when this returns.
  void Rest(bool on) {
    animator->SetBool("Rest", on);
    engine.Frame();
  }

  Engine engine{HeadlessConfig()};
  Animator* animator = nullptr;
  AnimalAnimator* animal = nullptr;
  SleepAnimBehavior sleep;
};

TEST_F(AnimalAnimatorTest, ThirdIdleEntryWithGotoSleepThreeSendsTheDogToSleep) {
  animal->GotoSleep = 3;
  EnterSleepState();
  EnterSleepState();
  // Entries one and two only count. The third reaches the limit of 3, sets the id and starts the
  // count again at 0.
  EXPECT_EQ(animal->tired, 2);
  EXPECT_EQ(animator->GetInteger("IDInt"), 0);
  EnterSleepState();
  EXPECT_EQ(animator->GetInteger("IDInt"), 10);
  EXPECT_EQ(animal->idInt, 10);
  EXPECT_EQ(animal->tired, 0);
}

TEST_F(AnimalAnimatorTest, AJumpResetsTheSleepCountAndFlagsTheJump) {
  animal->GotoSleep = 3;
  EnterSleepState();
  EnterSleepState();
  JumpAnimBehavior jump;
  jump.OnStateEnter(*animator, {}, 0);
  EXPECT_TRUE(animal->jump);
  // Leaving the jump clears the flag. The idle count was already cleared on entry.
  EXPECT_EQ(animal->tired, 0);
  jump.OnStateExit(*animator, {}, 0);
  EXPECT_FALSE(animal->jump);
  // Had the count of 2 survived the jump, the first of these entries would reach 3 and set the id.
  EnterSleepState();
  EnterSleepState();
  EXPECT_EQ(animator->GetInteger("IDInt"), 0);  // two entries since the jump: still awake
}

TEST_F(AnimalAnimatorTest, NoSleepWithGotoSleepZeroOrWhileMounted) {
  for (int i = 0; i < 5; ++i) EnterSleepState();
  // With a limit of 0 the entries are not even counted, so raising the limit later starts from
  // zero.
  EXPECT_EQ(animal->tired, 0);
  EXPECT_EQ(animator->GetInteger("IDInt"), 0);

  animal->GotoSleep = 2;
  animal->isMount = true;
  for (int i = 0; i < 4; ++i) EnterSleepState();
  EXPECT_EQ(animal->tired, 4);  // keeps counting
  EXPECT_EQ(animator->GetInteger("IDInt"), 0);
  animal->isMount = false;
  EnterSleepState();  // the first idle entry after dismounting
  // The count goes from 4 to 5 with a limit of 2, so the check must be "at least": testing for
  // equality would never fire after a long ride.
  EXPECT_EQ(animator->GetInteger("IDInt"), 10);
  EXPECT_EQ(animal->tired, 0);
}

TEST_F(AnimalAnimatorTest, RestStatesCountTheirOwnCycles) {
  animal->GotoSleep = 3;
  Rest(true);
  ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Sleep"));
  // The limit comes from `Cycles`, or from the dog's GotoSleep of 3 when `CyclesFromController` is
  // set; a limit of 0 never sends the dog on.
  struct Case {
    bool fromController;
    int cycles;
    int entriesToWake;  // every so many entries; 0: never
    bool mounted = false;
  };
  for (const Case& c : {Case{false, 2, 2}, Case{true, 0, 3}, Case{false, 0, 0},
                        Case{false, 2, 0, true}}) {  // a mounted dog is never sent on
    SCOPED_TRACE(testing::Message() << c.fromController << " " << c.cycles << " " << c.mounted);
    animal->isMount = c.mounted;
    sleep.CyclesFromController = c.fromController;
    sleep.Cycles = c.cycles;
    // The behaviour and the dog are shared by all cases, so the count and the id are cleared to
    // keep one case out of the next.
    sleep.currentCycle = 0;
    animal->SetIntID(0);
    for (int i = 1; i <= 4; ++i) {
      EnterSleepState();
      // Over four entries a limit of 2 fires at entries 2 and 4, a limit of 3 only at entry 3.
      const bool wakes = c.entriesToWake > 0 && i % c.entriesToWake == 0;
      EXPECT_EQ(animator->GetInteger("IDInt") == 10, wakes) << i;
      if (wakes) {
        EXPECT_EQ(sleep.currentCycle, 0);
        // Back to 0, or the 10 would still be there at the next entry and look like another
        // wake-up.
        animal->SetIntID(0);
      }
    }
  }
  // Once dismounted, the next entry goes on (the count kept growing while mounted).
  animal->isMount = false;
  EnterSleepState();
  EXPECT_EQ(animator->GetInteger("IDInt"), 10);
  animal->SetIntID(0);
  // An idle entry clears the rest count.
  sleep.Cycles = 5;
  // With a limit of 5 this entry cannot reset the count by reaching it, so the 0 below comes from
  // the idle entry.
  EnterSleepState();
  Rest(false);
  EnterSleepState();
  EXPECT_EQ(sleep.currentCycle, 0);
}

TEST_F(AnimalAnimatorTest, RandomIdleDrawsWithinRangeAndFacadeSetsParameters) {
  RandomAnimBehavior random;
  // A range of 1 leaves 1 as the only draw, which shows that draws start at 1 and not at 0.
  random.Range = 1;
  for (int i = 0; i < 5; ++i) {
    random.OnStateMachineEnter(*animator, 0);
    EXPECT_EQ(animator->GetInteger("IDInt"), 1);
    EXPECT_EQ(animal->idInt, 1);
  }
  random.Range = 3;
  std::set<int> seen;
  // The draws are random. Sixty of them make it all but impossible to miss one of three equally
  // likely values, and the exact set also rules out 0 and 4.
  for (int i = 0; i < 60; ++i) {
    random.OnStateMachineEnter(*animator, 0);
    seen.insert(animal->idInt);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

  animator->SetBool("Stand", true);
  animal->SetJump();
  // Both parameters change within the call, as no frame runs before the checks.
  EXPECT_EQ(animator->GetInteger("IDInt"), 0);
  EXPECT_FALSE(animator->GetBool("Stand"));
  EXPECT_EQ(animal->AnimTag(), Animator::StringToHash("Idle"));
  Rest(true);
  EXPECT_EQ(animal->AnimTag(), Animator::StringToHash("Sleep"));
}

// The real dog, left alone on the ground, falls asleep after its idle cycles; walking wakes it.
TEST_F(DogWorld, IdleDogFallsAsleepAndWakesWhenMoved) {
  Ground();
  Dog();
  // Asks for the state anew at each use; a stored info would keep describing the state it was
  // taken in.
  auto tag = [&] { return Anim().GetCurrentAnimatorStateInfo(0); };
  int frames = 0;
  // The cap of 2700 frames is 90 seconds at 30 frames a second, so a dog that never sleeps fails
  // the test instead of hanging it.
  while (!tag().IsTag("Sleep") && frames < 30 * 90) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(tag().IsTag("Sleep")) << tag().name;
  EXPECT_GT(frames, 30 * 8);  // six idle cycles of about two seconds first
  Stick(Vec2(0, 1));
  // Twenty frames, two thirds of a second, have to cover both waking up and breaking into a run.
  Frames(20);
  EXPECT_EQ(tag().name, "Run");
}

}  // namespace
}  // namespace pt::test
