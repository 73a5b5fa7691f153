/*
 * Checks a bomb's countdown, the close view in which a wire is chosen, and the outcome sent as a
 * quest message. The fixture's Build puts together a dog, a camera rig, a panel and a bomb, and
 * records the outcomes in the order they arrive. Tests move the clock by running 30 frames for a
 * second and call the bomb's trigger handler directly to bring the dog in; choosing a wire on the
 * panel then ends the view. Entering switches the camera and the touch controls over, and the end
 * has to put both back, so the fixture compares the rig with its exact starting values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/world/BombControl.h"
#include "game/world/BombUI.h"
#include "packages/camera_rig/CameraAim.h"
#include "packages/camera_rig/CameraFollow.h"
#include "packages/camera_rig/StateDrivenCamera.h"
#include "packages/camera_rig/VirtualCamera.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

TEST(BombClock, ReadsMinutesAndSecondsAndNeverGoesBelowZero) {
  // Both parts are padded to two digits: 65 is 1 minute and 5 seconds, so "01:05". The pairs 60
  // and 10 sit on the edges where a digit changes, and -4 is held at zero.
  const std::pair<int, const char*> cases[] = {{180, "03:00"}, {179, "02:59"}, {65, "01:05"},
                                               {60, "01:00"},  {10, "00:10"},  {9, "00:09"},
                                               {0, "00:00"},   {-4, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(BombControl::ClockText(seconds), text);
}

// A bomb by a dog, with the town's camera rig (its follow camera by name), the HUD's canvas
// with the bomb panel, and a quest sender whose two entries the test listens to.
class Bomb : public ::testing::Test {
 protected:
  // Can be called again within a test, and then overwrites the fixture's pointers. A part left out
  // keeps its old pointer, so don't use the rig or panel members after a Build without them. Tests
  // that build again destroy the old bomb first, so that its clock doesn't run on into the next
  // round.
  void Build(bool withPanel = true, bool withRig = true, int seconds = 180) {
    dog = engine.CreateObject("Animal");
    dog->SetTag("Player");
    dogCollider = dog->AddComponent<BoxCollider>();
    dogAnimator = dog->AddComponent<Animator>();
    if (withRig) {
      GameObject* r = engine.CreateObject("CameraDriven");
      rig = r->AddComponent<StateDrivenCamera>();
      GameObject* cam = engine.CreateObject("CameraDrivenFollow", &r->GetTransform());
      cam->AddComponent<VirtualCamera>();
      follow = cam->AddComponent<CameraFollow>();
      // This offset and the aim's offset below are the values BackOnTheDog expects after the close
      // view; change them together.
      follow->m_FollowOffset = Vec3(0, 2.3f, -5.2f);
      aim = cam->AddComponent<CameraAim>();
      aim->m_TrackedObjectOffset = Vec3(0, 0.7f, 0);
      rig->SetFollow(&dog->GetTransform());
      rig->SetLookAt(&dog->GetTransform());
      rig->SetAnimatedTarget(dogAnimator);
    }
    if (withPanel) {
      GameObject* canvas = engine.CreateObject("Canvas");
      panel = engine.CreateObject("Panel_Bomb", &canvas->GetTransform());
      GameObject* time = engine.CreateObject("TimeText", &panel->GetTransform());
      ui = panel->AddComponent<BombUI>();
      ui->TimeText = time->AddComponent<Text>();
      // The panel starts hidden, so a test can tell that the dog's arrival is what shows it.
      panel->SetActive(false);
    }
    GameObject* b = engine.CreateObject("Bomb");
    b->GetTransform().SetPosition(Vec3(10, 0, 0));
    b->AddComponent<SphereCollider>()->isTrigger = true;
    b->AddComponent<QuestMessageSender>()->messages = {{"Bomb", "Defused", Value()},
                                                       {"Bomb", "Exploded", Value()}};
    source = b->AddComponent<AudioSource>();
    source->playOnAwake = false;
    GameObject* clock = engine.CreateObject("Clock", &b->GetTransform());
    GameObject* light = engine.CreateObject("RedLight", &b->GetTransform());
    bomb = b->AddComponent<BombControl>();
    bomb->TimeMesh = clock->AddComponent<TextMesh>();
    bomb->RedLight = light->AddComponent<Animator>();
    // The light starts switched off, so that the countdown has to enable it.
    bomb->RedLight->SetEnabled(false);
    bomb->BombTime = seconds;
    bomb->ExplosionTemplate = "CoinBurst";
    bomb->TickClip = engine.GetService<AudioSystem>().LoadClip("Audio/BombTick");
    bomb->DefusedClip = engine.GetService<AudioSystem>().LoadClip("Audio/Success");
    // Subscribes once for each outcome and keeps the message's parameter, so heard shows which
    // outcome came and how often.
    for (const char* outcome : {"Defused", "Exploded"})
      QuestMessages::Of(engine).Subscribe(
          b, "Bomb", outcome, [this](const QuestMessage& m) { heard.emplace_back(m.parameter); });
    engine.Frame();
  }
  // Adding 0.5 rounds to the nearest frame, where a plain cast would cut off a product that falls
  // just short: 1.1 s gives 33 frames.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) engine.Frame();
  }
  InputDevice& Device() { return InputDevice::Active(engine); }
  // Needs a Build with the rig. In the close view the bomb is both followed and looked at, its
  // light's animator replaces the dog's, and both offsets change.
  bool CloseView() const {
    return rig->GetFollow() == &bomb->GetTransform() && rig->GetLookAt() == &bomb->GetTransform() &&
           rig->GetAnimatedTarget() == bomb->RedLight.Get() &&
           aim->m_TrackedObjectOffset == Vec3(0) && follow->m_FollowOffset == Vec3(0, 3, 0.5f);
  }
  bool BackOnTheDog() const {
    return rig->GetFollow() == &dog->GetTransform() && rig->GetLookAt() == &dog->GetTransform() &&
           rig->GetAnimatedTarget() == dogAnimator &&
           aim->m_TrackedObjectOffset == Vec3(0, 0.7f, 0) &&
           follow->m_FollowOffset == Vec3(0, 2.3f, -5.2f);
  }
  // Counts live objects bearing the name set as ExplosionTemplate, so a burst that has been
  // destroyed drops out.
  int Explosions() const {
    int n = 0;
    for (GameObject* g : engine.AllObjects())
      if (g->Name() == "CoinBurst" && g->IsAlive()) ++n;
    return n;
  }

  Engine engine{HeadlessConfig()};
  GameObject* dog = nullptr;
  Collider* dogCollider = nullptr;
  Animator* dogAnimator = nullptr;
  StateDrivenCamera* rig = nullptr;
  CameraFollow* follow = nullptr;
  CameraAim* aim = nullptr;
  GameObject* panel = nullptr;
  BombUI* ui = nullptr;
  AudioSource* source = nullptr;
  BombControl* bomb = nullptr;
  std::vector<std::string> heard;
};

TEST_F(Bomb, TheClockTicksEverySecondAndTheLightComesOnAtThirty) {
  // Starting at 32 puts the first tick at 31, with the light still off, and the second exactly on
  // the limit of 30. The text stays empty until the first tick.
  Build(true, true, 32);
  EXPECT_EQ(bomb->TimeMesh->GetText(), "");
  Seconds(1);
  EXPECT_EQ(bomb->BombTime, 31);
  EXPECT_EQ(bomb->TimeMesh->GetText(), "00:31");
  EXPECT_FALSE(bomb->RedLight->IsEnabled());
  EXPECT_EQ(source->OneShotClips().size(), 1u);  // tick
  Seconds(1);
  EXPECT_EQ(bomb->TimeMesh->GetText(), "00:30");
  EXPECT_TRUE(bomb->RedLight->IsEnabled());
  EXPECT_TRUE(heard.empty());
}

TEST_F(Bomb, AtZeroItExplodesInTheSameTickAndTheClockStops) {
  for (int start : {2, 0}) {  // a bomb set to 0 goes off at its first tick
    SCOPED_TRACE(start);
    Build(true, true, start);
    // From 2 the second tick reaches zero; from 0 the first tick is already the end.
    Seconds(start == 0 ? 1 : 2);
    EXPECT_EQ(bomb->TimeMesh->GetText(), "00:00");
    EXPECT_EQ(heard, std::vector<std::string>{"Exploded"});
    EXPECT_EQ(Explosions(), 1);
    // Three more seconds would hold three more ticks, so a clock still running would show up as a
    // second message.
    Seconds(3);
    EXPECT_EQ(bomb->TimeMesh->GetText(), "00:00");  // stopped for good
    EXPECT_EQ(heard.size(), 1u);
    // Together with the 3 s above this makes 4.1 s, just past the burst's lifetime.
    Seconds(1.1);
    EXPECT_EQ(Explosions(), 0);  // gone 4 s after
    engine.Destroy(&bomb->GetGameObject());
    engine.Frame();
    heard.clear();
  }
}

TEST_F(Bomb, TheDogBringsTheCloseViewAndEachWireEndsIt) {
  // Wire 2 defuses the bomb and the other three set it off; the camera, touch controls and panel
  // must return either way.
  for (int wire = 1; wire <= 4; ++wire) {
    SCOPED_TRACE(wire);
    Build();
    Seconds(2);
    // Has no Player tag, so its contact must leave the panel hidden.
    BoxCollider& stranger = *engine.CreateObject("Cat")->AddComponent<BoxCollider>();
    bomb->OnTriggerEnter(stranger);
    EXPECT_FALSE(panel->ActiveSelf());
    bomb->OnTriggerEnter(*dogCollider);
    EXPECT_TRUE(CloseView());
    EXPECT_FALSE(Device().TouchControls());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(ui->TimeText->GetText(), "Time  02:58");  // at once, not a second later
    Seconds(1);
    EXPECT_EQ(ui->TimeText->GetText(), "Time  02:57");
    // A repeated entry must not save the close view as the one to return to, or the BackOnTheDog
    // check below would fail.
    bomb->OnTriggerEnter(*dogCollider);  // another of the dog's colliders
    ui->SelectLine(wire);
    EXPECT_EQ(ui->BombSet.Get(), bomb);
    EXPECT_TRUE(BackOnTheDog());
    EXPECT_TRUE(Device().TouchControls());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(heard, std::vector<std::string>{wire == 2 ? "Defused" : "Exploded"});
    EXPECT_EQ(Explosions(), wire == 2 ? 0 : 1);
    if (wire == 2) {
      EXPECT_EQ(source->OneShotClips().back(), bomb->DefusedClip);
    }
    // The clock went from 180 to 177 before the wire was chosen, and two more seconds must not
    // change it.
    Seconds(2);
    EXPECT_EQ(bomb->TimeMesh->GetText(), "02:57");  // the clock stopped
    // Back again after the end: the panel once more, and a second report from its wire.
    bomb->OnTriggerEnter(*dogCollider);
    EXPECT_TRUE(CloseView());
    ui->SelectLine(wire);
    EXPECT_TRUE(BackOnTheDog());
    EXPECT_EQ(heard.size(), 2u);
    // Build makes objects with the same names again, so the old dog, rig, bomb and canvas go
    // first. The canvas is reached through the panel, since the fixture keeps no pointer to it.
    engine.Destroy(&bomb->GetGameObject());
    engine.Destroy(dog);
    engine.Destroy(&rig->GetGameObject());
    engine.Destroy(&panel->GetTransform().Parent()->GetGameObject());
    engine.Frame();
    heard.clear();
  }
}

TEST_F(Bomb, WithoutThePanelThereIsNoCloseViewAndWithoutARigOnlyThePanel) {
  LogCapture log;
  // The missing panel is reported once during Build, and the two entries below add no further
  // report. With no wires to choose from, nothing could end a close view, so the camera and touch
  // controls must stay as they are.
  Build(false, true);
  EXPECT_EQ(log.Count("no Canvas/Panel_Bomb"), 1);
  bomb->OnTriggerEnter(*dogCollider);
  bomb->OnTriggerEnter(*dogCollider);
  EXPECT_TRUE(BackOnTheDog());
  EXPECT_TRUE(Device().TouchControls());
  EXPECT_EQ(log.Count("no Canvas/Panel_Bomb"), 1);

  engine.Destroy(&rig->GetGameObject());
  engine.Destroy(&bomb->GetGameObject());
  engine.Frame();
  // From here the rig pointers are stale, so the checks use the panel and the touch controls and
  // leave out the camera helpers.
  Build(true, false);
  bomb->OnTriggerEnter(*dogCollider);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(Device().TouchControls());
  ui->SelectLine(3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(Device().TouchControls());
  // The first bomb was removed before it reached an outcome, so the one entry comes from wire 3 of
  // the second.
  EXPECT_EQ(heard, std::vector<std::string>{"Exploded"});
}

}  // namespace
}  // namespace pt::test
