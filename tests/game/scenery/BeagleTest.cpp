/*
 * Feeds keys to a Beagle component in a headless engine and reads the outcome back from its
 * animator, as bool parameters and as the name of the current state. The fixture builds one dog;
 * Press and Release each change a key and then run one frame, so an assertion right after them
 * sees what that frame set. A change of state can take further frames, which the tests run
 * themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/scenery/Beagle.h"
#include "game/scenery/BeaglePreviewPanel.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Key;

// The preview's dog on the BeaglePreview controller, keys fed by hand.
class BeagleTest : public ::testing::Test {
 protected:
  BeagleTest() {
    pt::GameObject* o = engine.CreateObject("Beagle");
    anim = o->AddComponent<pt::Animator>();
    anim->controller = "BeaglePreview";
    beagle = o->AddComponent<Beagle>();
    engine.RunFrames(2);
  }
  // The key stays held until Release is called, so a test that wants a second press of the same
  // key has to release it in between.
  void Press(Key k) {
    in().SetKey(k, true);
    engine.Frame();
  }
  void Release(Key k) {
    in().SetKey(k, false);
    engine.Frame();
  }
  pt::Input& in() { return engine.GetService<pt::Input>(); }
  // The parameters that are on.
  std::set<std::string> On() {
    // Only names listed in Beagle::Parameters() can appear here; a bool known to the controller
    // alone would go unnoticed.
    std::set<std::string> on;
    for (const char* p : Beagle::Parameters())
      if (anim->GetBool(p)) on.insert(p);
    return on;
  }
  // Parameters in neither list are not checked, so a row may be given in part.
  void ExpectOnOff(std::vector<const char*> on, std::vector<const char*> off) {
    for (const char* p : on) EXPECT_TRUE(anim->GetBool(p)) << p;
    for (const char* p : off) EXPECT_FALSE(anim->GetBool(p)) << p;
  }
  std::string State() { return anim->GetCurrentAnimatorStateInfo(0).name; }

  pt::Engine engine{pt::test::HeadlessConfig()};
  pt::Animator* anim = nullptr;
  Beagle* beagle = nullptr;
};

TEST_F(BeagleTest, TheControllerHasAStateAndABoolForEveryClip) {
  ASSERT_EQ(Beagle::Parameters().size(), 40u);
  EXPECT_EQ(State(), "idle");
  EXPECT_EQ(On(), std::set<std::string>{"idle"});
}

TEST_F(BeagleTest, ModeKeysToggleTheirModeAndClearTheOthers) {
  Press(Key::Digit3);
  EXPECT_TRUE(beagle->Speed3);
  EXPECT_FALSE(beagle->Speed1);
  Release(Key::Digit3);
  // A second press of the mode's own key switches it off without falling back to another mode,
  // which gives the rest of the test a dog with no mode at all.
  Press(Key::Digit3);
  EXPECT_FALSE(beagle->Speed1 || beagle->Speed2 || beagle->Speed3 || beagle->Speed4 ||
               beagle->Speed5);

  // No mode: W drives nothing, A only the turn rows.
  Press(Key::W);
  EXPECT_FALSE(anim->GetBool("walk"));
  Release(Key::W);
  Press(Key::A);
  ExpectOnOff({"turnleft", "damageleft"}, {"walkleft", "idle"});
}

TEST_F(BeagleTest, KeyRowsOfTheWalkMode) {
  Press(Key::W);
  ExpectOnOff({"walk", "threat"}, {"idle", "growl"});
  // Idle is left at once, so its clean-up row does not clear the flag that leads away.
  engine.Frame();
  EXPECT_EQ(State(), "walk");
  EXPECT_TRUE(anim->GetBool("walk"));
  Release(Key::W);
  ExpectOnOff({"idle", "growl"}, {"walk", "threat"});
  engine.RunFrames(3);
  // Pressing A sets the turn and the walk's left row in the same frame.
  Press(Key::A);
  ExpectOnOff({"turnleft", "damageleft", "walkleft"}, {"idle", "growl", "walk"});
  Release(Key::A);
  // Letting go of A turns walk on along with idle, although W is not held.
  ExpectOnOff({"walk", "idle"}, {"turnleft", "walkleft"});

}

TEST_F(BeagleTest, SingleKeyRows) {
  struct Case {
    Key key;
    std::vector<const char*> on, off;
  };
  const Case cases[] = {
      {Key::S, {"laytosleep", "backward", "damagefront"}, {"lay", "idle", "growl"}},
      {Key::Space, {"idletolay", "getup", "sleeptoidle"}, {"idle", "lay", "sleep"}},
      {Key::R, {"scratch"}, {"idle"}},
      {Key::F, {"growl"}, {"idle"}},
      {Key::C, {"eat"}, {"idle"}},
      {Key::X, {"drink"}, {"idle"}},
      {Key::B, {"bark"}, {"idle"}},
      {Key::K, {"deathleft"}, {"growl", "idle"}},
      {Key::Keypad1, {"attack1"}, {"growl", "threat", "sneak"}},
      {Key::Keypad2, {"attack2"}, {"run", "growl", "threat", "sneak"}},
      {Key::E, {"jumpinplace"}, {"idle", "jump"}},
  };
  // Every key gets a new dog, because bools set by one key would otherwise still be on when the
  // next is checked. A new dog has only idle on, so the other names in the off lists must simply
  // stay off.
  for (const Case& c : cases) {
    pt::GameObject* o = engine.CreateObject("Fresh");
    anim = o->AddComponent<pt::Animator>();
    anim->controller = "BeaglePreview";
    beagle = o->AddComponent<Beagle>();
    engine.RunFrames(2);
    Press(c.key);
    for (const char* p : c.on) EXPECT_TRUE(anim->GetBool(p)) << p << " key " << int(c.key);
    for (const char* p : c.off) EXPECT_FALSE(anim->GetBool(p)) << p << " key " << int(c.key);
    Release(c.key);
    // From here until the next round assigns them, `anim` and `beagle` refer to the destroyed dog
    // and must not be used.
    engine.Destroy(o);
  }
}

TEST_F(BeagleTest, InRunModeEJumpsBothWays) {
  Press(Key::Digit3);
  Press(Key::W);
  engine.Frame();
  EXPECT_EQ(State(), "run");
  Press(Key::E);
  // Both jumps come on here, while the same key without run mode leaves jump off.
  ExpectOnOff({"jump", "jumpinplace"}, {"run", "runleft", "runright", "idle"});
}

TEST_F(BeagleTest, TheCleanUpRowsFollowTheState) {
  // Lying down: Space plays the lying-down clip into "lay", whose row clears the way there.
  Press(Key::Space);
  Release(Key::Space);
  // Sixty frames give the one-shot clip time to finish and the controller time to move on without
  // another key.
  engine.RunFrames(60);
  EXPECT_EQ(State(), "lay");
  ExpectOnOff({}, {"idletolay", "getup", "laytosleep"});
  // Back in idle, its row clears the one-shots.
  Press(Key::Space);
  engine.RunFrames(60);
  EXPECT_EQ(State(), "idle");
  ExpectOnOff({}, {"idletolay", "getup", "sleeptoidle"});
}

TEST_F(BeagleTest, ThePreviewSceneShowsModeAndState) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("AnimationPreview"));
  engine.RunFrames(2);
  auto* panel = engine.FindObjectOfType<BeaglePreviewPanel>();
  ASSERT_TRUE(panel && panel->beagle);
  Press(Key::Digit2);
  Press(Key::W);
  engine.RunFrames(2);
  EXPECT_EQ(panel->modeText->text, "Mode: Trot");
  EXPECT_EQ(panel->stateText->text, "State: trot");
}

}  // namespace
