#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/world/CoinBurst.h"
#include "game/world/InDoorControl.h"
#include "game/world/ThemeEnterControl.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/game/world/WorldHud.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class AreaTest : public DogWorld {
 protected:
  AreaTest() {
    Ground();
    hud = engine.CreateObject("HUD")->AddComponent<WorldHud>();
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    mainCamera = cam->AddComponent<Camera>();
    QuestMessages::Of(engine).Subscribe(nullptr, "Visit", "",
                                        [this](const QuestMessage&) { ++sent; });
  }
  // Converts to frames at 30 a second. Adding 0.5 before the cut rounds to the nearest frame, so
  // 1.1 s gives 33 frames even if the product falls just short of 33.
  void Seconds(double s) { Frames(static_cast<int>(s * 30 + 0.5)); }
  // The dog's spot: inside the areas' triggers at the origin, or well away.
  void DogAt(bool inside) {
    move->GetTransform().SetPosition(inside ? Vec3(0, 0.1f, 0) : Vec3(30, 0.1f, 0));
    // Moving the dog only changes its position; the frames give physics time to report that it
    // entered or left a trigger.
    Frames(2);
  }
  GameObject* Area(const std::string& name) {
    GameObject* g = Block(name, Vec3(0, 1, 0), Vec3(6, 3, 6), "Default", true);
    g->AddComponent<QuestMessageSender>()->messages = {{"Visit", "", Value()}};
    return g;
  }
  ThemeEnterControl* Ride(bool withClip, bool autoExit) {
    GameObject* g = Area("Ride");
    if (withClip) {
      auto* clip = g->AddComponent<Animation>();
      clip->clips = "Props";
      clip->clip = "Ride";
      clip->playAutomatically = false;
    }
    auto* ride = g->AddComponent<ThemeEnterControl>();
    // Without a clip there is no Animation to find, so AniSet stays null; the test of the
    // automatic exit relies on that.
    ride->AniSet = g->GetComponent<Animation>();
    ride->IsAutoExit = autoExit;
    ride->Sounds = engine.CreateObject("Organ", &g->GetTransform());
    ride->PlayCamera = engine.CreateObject("RideCamera", &g->GetTransform());
    ride->PlayCamera->AddComponent<Camera>();
    // Sounds and camera start switched off, the state Outside expects, so finding them on later
    // shows that the ride did it.
    ride->Sounds->SetActive(false);
    ride->PlayCamera->SetActive(false);
    return ride;
  }
  // Not the plain opposite of Outside: a ride that has switched only some of these parts fails
  // both checks.
  bool Inside(const ThemeEnterControl& ride) const {
    return ride.IsPlay && ride.PlayCamera->ActiveSelf() && ride.Sounds->ActiveSelf() &&
           !mainCamera->IsEnabled() && !move->IsEnabled();
  }
  bool Outside(const ThemeEnterControl& ride) const {
    return !ride.IsPlay && !ride.PlayCamera->ActiveSelf() && !ride.Sounds->ActiveSelf() &&
           mainCamera->IsEnabled() && move->IsEnabled();
  }

  WorldHud* hud = nullptr;
  Camera* mainCamera = nullptr;
  int sent = 0;
};

TEST_F(AreaTest, AttractionTakesTheDogInAndLetsItOutASecondAfterExitReplayingItsClip) {
  ThemeEnterControl* ride = Ride(true, false);
  Dog(Vec3(30, 0.1f, 0));
  Frames(2);
  DogAt(true);
  EXPECT_TRUE(hud->enterShown);
  EXPECT_EQ(hud->enterArea, ride);
  EXPECT_EQ(ride->MoveSet.Get(), move);

  ride->Enter();
  EXPECT_TRUE(Inside(*ride));
  EXPECT_EQ(ride->MainCamera.Get(), mainCamera);
  EXPECT_FALSE(Device().TouchControls());  // IsHideControl by default
  EXPECT_TRUE(ride->AniSet->IsPlaying());
  EXPECT_EQ(sent, 1);
  Seconds(3);
  EXPECT_GT(ride->AniSet->Time(), 2.5f);
  EXPECT_TRUE(Inside(*ride));  // no automatic exit

  const int shows = hud->enterShows;
  ride->Exit();
  // The exit is due one second after the call, so it is bracketed: 27 frames in the ride still
  // runs, and 33 frames in the dog is out.
  Seconds(0.9);
  EXPECT_TRUE(Inside(*ride));
  Seconds(0.2);
  EXPECT_TRUE(Outside(*ride));
  EXPECT_TRUE(Device().TouchControls());
  EXPECT_EQ(hud->enterShows, shows + 1);  // the enter button (and the HUD) back
  // The clip starts again from the beginning as the dog leaves.
  EXPECT_TRUE(ride->AniSet->IsPlaying());
  // The dog left about 0.1 s ago, so a restarted clip is near 0.1 s, while one that had simply
  // played on would be past 3 s.
  EXPECT_LT(ride->AniSet->Time(), 0.2f);

  DogAt(false);
  EXPECT_FALSE(hud->enterShown);
}

TEST_F(AreaTest, ASecondExitNeitherLeavesTwiceNorThrowsOutADogThatCameBackIn) {
  ThemeEnterControl* ride = Ride(true, false);
  Dog(Vec3(0, 0.1f, 0));
  Frames(2);
  ride->Enter();
  ride->Exit();
  Seconds(0.5);
  ride->Exit();  // pressed again while leaving
  // This makes 1.1 s since the first Exit. Had the second press started its own countdown, it
  // would end at 1.5 s, about 0.4 s into the next visit, which the 1.5 s wait below would reveal.
  Seconds(0.6);
  EXPECT_TRUE(Outside(*ride));
  ride->Enter();  // straight back in
  Seconds(1.5);
  EXPECT_TRUE(Inside(*ride));
  // Leaving while outside does nothing.
  ride->Exit();
  Seconds(1.1);
  const int shows = hud->enterShows;
  // The delayed step is called directly on a ride already left; an unchanged show count proves
  // that it did not run the leaving code again.
  ride->DelayExit();
  EXPECT_TRUE(Outside(*ride));
  EXPECT_EQ(hud->enterShows, shows);
}

TEST_F(AreaTest, AutoExitFollowsTheClipAndNeedsOne) {
  struct Case {
    const char* name;
    bool clip;
    bool outAfterRide;  // out 1 s after the 10 s clip ended
  };
  for (const Case& c : std::vector<Case>{{"with a clip", true, true}, {"without", false, false}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    ThemeEnterControl* ride = Ride(c.clip, true);
    // The dog is made once and kept for both cases, as only the ride is destroyed between them.
    if (!move) Dog(Vec3(0, 0.1f, 0));
    Frames(2);
    // Set by hand, so the case does not depend on a trigger entry by a dog already standing there.
    ride->MoveSet = move;
    ride->Enter();
    // The clip ends at 10 s and the exit follows at 11 s, so the checks at 10.5 s and 11.5 s lie
    // on either side of it.
    Seconds(10.5);
    EXPECT_TRUE(Inside(*ride));
    Seconds(1.0);
    EXPECT_EQ(Outside(*ride), c.outAfterRide);
    EXPECT_EQ(log.Contains("IsAutoExit without AniSet"), !c.clip);
    // The ride without a clip never ends by itself. It is left by hand before it is destroyed,
    // since the dog's movement and the main camera are off while it runs.
    if (ride->IsPlay) {
      ride->Exit();
      Seconds(1.1);
    }
    engine.Destroy(&ride->GetGameObject());
    Frames(1);
  }
}

TEST_F(AreaTest, ActivitySpotRunsForItsTimeAndOffersNoButtonMeanwhile) {
  GameObject* g = Area("Bowl");
  auto* anim = g->AddComponent<Animator>();
  anim->controller = "ActionSpot";
  anim->Rebind();
  auto* spot = g->AddComponent<InDoorControl>();
  spot->ActionName = "Eat";
  spot->AniSet = anim;
  GameObject* machineObject = engine.CreateObject("Machine");
  machineObject->GetTransform().SetPosition(Vec3(10, 1, 10));
  auto* machine = machineObject->AddComponent<ScenePitchingMachineAction>();
  machine->projectile = "CoinBurst";  // any template: what the machine sends off
  spot->PitchingMachine = machine;
  Dog(Vec3(30, 0.1f, 0));
  Frames(2);

  DogAt(true);
  EXPECT_TRUE(hud->indoorShown);
  EXPECT_EQ(hud->indoorSpot, spot);
  spot->StartAction();
  EXPECT_TRUE(spot->IsPlay);
  EXPECT_EQ(engine.FindObjectsOfType<CoinBurst>().size(), 1u);  // pitched once
  EXPECT_EQ(sent, 1);
  Frames(8);  // past the 0.1 s blend
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).tag, "Play");
  hud->HideInDoorButton();  // the HUD puts the bowl's button away when eating starts

  // Stepping out and back in while it runs: no button.
  DogAt(false);
  DogAt(true);
  EXPECT_FALSE(hud->indoorShown);
  // With the 8 + 2 + 2 frames already run, these 123 make 135 frames, or 4.5 s since StartAction.
  Seconds(4.1);
  EXPECT_FALSE(spot->IsPlay);
  EXPECT_FALSE(hud->indoorShown);  // still standing in it: only a new entry offers the button
  DogAt(false);
  DogAt(true);
  EXPECT_TRUE(hud->indoorShown);
}

TEST_F(AreaTest, TheInputPanelGoesAwayDuringAnActivityUnlessTheSpotLeavesControl) {
  for (bool canControl : {false, true}) {
    SCOPED_TRACE(canControl ? "canControl" : "no control");
    auto* spot = Area("Ball")->AddComponent<InDoorControl>();
    spot->ActionName = "Tennis";
    spot->canControl = canControl;
    spot->actionTime = 2;
    spot->StartAction();
    EXPECT_EQ(hud->panel->ActiveSelf(), canControl);
    // The restart comes 1 s into a 2 s activity. The first check is then 2.5 s after the first
    // start but only 1.5 s after the second, so it still runs; 0.6 s later, at 2.1 s, it has
    // ended.
    Seconds(1);
    spot->StartAction();  // the ball dropped again: the activity runs from here
    Seconds(1.5);
    EXPECT_TRUE(spot->IsPlay);
    Seconds(0.6);
    EXPECT_FALSE(spot->IsPlay);
    EXPECT_TRUE(hud->panel->ActiveSelf());
  }
}

}  // namespace
}  // namespace pt::test
