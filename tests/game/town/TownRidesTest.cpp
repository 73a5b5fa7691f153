/*
 * Plays the Town scene in a headless engine: a test looks up a ride or shop by its object path,
 * puts the dog beside it, then works it through scripted input or the HUD's own click handlers.
 * Outcomes are read back from the object, the HUD, the stored coins and experience, or the quest
 * state. Game time passes only while a test runs frames, 30 to the second, so the waits are exact
 * frame counts. The steps of a test build on one another, and their order matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerMoveController.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/ExploreUI.h"
#include "game/world/CarBreakable.h"
#include "game/world/InDoorControl.h"
#include "game/world/ScenDriveCarAction.h"
#include "game/world/ShipController.h"
#include "game/world/SledControl.h"
#include "game/world/ThemeEnterControl.h"
#include "game/world/VegetableItem.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// The town's vehicles, market, home spots and rides played as a player would.
class TownRidesTest : public ::testing::Test {
 protected:
  // GoogleTest's ASSERT macros can't be used in a constructor, so a failed load is recorded and
  // construction goes on. The dog is looked up only after a first frame, because the scene's
  // spawner has to build it. The run-time fields are static and would otherwise carry over from
  // the test before.
  TownRidesTest() {
    PlayerPrefsKey::ResetRunTimeFields();
    EXPECT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.Frame();
    move = engine.FindObjectOfType<PlayerMoveController>();
    hud = ExploreUI::main.Get();
  }
  ~TownRidesTest() override { PlayerPrefsKey::ResetRunTimeFields(); }

  // The dog put down at (x, z) facing `yaw`, standing still.
  void Teleport(float x, float y, float z, float yaw = 0) {
    // Setting the position alone would leave the old speed on the body and carry the dog off the
    // spot, so the velocity is zeroed too. The three frames give the scene time to notice the dog,
    // which is why tests can check a HUD button straight after this call.
    move->GetTransform().SetPosition(Vec3(x, y, z));
    move->GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
    if (auto* body = move->GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
    engine.RunFrames(3);
  }
  GameObject& At(const std::string& path) {
    // Paths are compared in full and the first match wins. A reference can't be null, so a missing
    // object is reported by path and then thrown, which ends the test there.
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return *o;
    ADD_FAILURE() << "no object at " << path;
    throw std::runtime_error(path);
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = At(path).GetComponent<T>();
    if (!c) throw std::runtime_error(path);
    return *c;
  }
  // Adding a half before the cast rounds to the nearest frame: 1.1 s is 33 frames and 0.3 s is 9.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s * 30 + 0.5)); }
  InputDevice& Device() { return InputDevice::Active(engine); }
  // Down and up each get a frame of their own. Without the frame in between, the press would be
  // overwritten before the game had run with it.
  void Release(int b) {
    Device().SetScriptButton(b, true);
    engine.Frame();
    Device().SetScriptButton(b, false);
    engine.Frame();
  }
  // Counts the parents as well: a button that is switched on inside a hidden panel is not shown.
  static bool Shown(const Handle<GameObject>& o) { return o && o->ActiveInHierarchy(); }

  // Declared before the engine so that it is built first and destroyed last, and captures what the
  // engine logs while starting, loading and shutting down.
  LogCapture log;
  Engine engine{HeadlessConfig()};
  PlayerMoveController* move = nullptr;
  ExploreUI* hud = nullptr;
};

TEST_F(TownRidesTest, RammingTheCarWithoutHealthWrecksItAndPays) {
  ASSERT_NE(hud, nullptr);
  auto& car = Get<CarBreakable>("MainStreet/Cars/ParkedCar2");
  EXPECT_FALSE(car.UseHp);
  ASSERT_TRUE(car.PrespawnedBroken);
  // Place and coins are noted before the crash, since the door's throw and the payment are
  // measured against them.
  const Vec3 at = car.GetTransform().Position();
  const int coins = PlayerPrefsKey::GetGameCoins();
  Teleport(at.x - 6, 0.05f, at.z, 90);  // west of it, facing east
  // The stick keeps its value from frame to frame, so the dog runs for 36 frames until it is set
  // back to zero. At yaw 90, forward is +x, straight at the car 6 m away.
  Device().SetScriptStick(Vec2(0, 1));
  Seconds(1.2);
  Device().SetScriptStick(Vec2(0));
  EXPECT_TRUE(car.broken);
  EXPECT_TRUE(car.PrespawnedBroken->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 5);
  EXPECT_EQ(hud->tasklbl->text, "Destroy Car");
  EXPECT_EQ(hud->taskExplbl->text, "+50Exp");
  // The blast threw the loose door.
  Seconds(0.5);
  const Transform* door = car.PrespawnedBroken->Find("Door0");
  ASSERT_NE(door, nullptr);
  EXPECT_GT(glm::distance(door->Position(), at), 1.5f);
  EXPECT_TRUE(car.BreakAudio->IsPlaying());
}

TEST_F(TownRidesTest, TheBoatTakesTheDogRoundThePondAndLetsItSwimOff) {
  auto& boat = Get<ScenDriveCarAction>("Park/Boat");
  const Vec3 start = boat.GetTransform().Position();
  Seconds(3);  // afloat
  EXPECT_NEAR(boat.GetTransform().Position().y, start.y, 0.25f);
  // Puts the dog below the pond's surface beside the hull, close enough for the boat to become its
  // current action.
  Teleport(start.x + 2, -0.3f, start.z + 1.5f);
  EXPECT_EQ(move->itemAction.Get(), &boat);
  EXPECT_TRUE(Shown(hud->DriveCarButton));
  // Button 4 both boards and leaves. The drive flag flips at once, but the ship controller is
  // checked only after 1.1 s, when boarding is over; steering earlier would prove nothing.
  Release(4);
  ASSERT_TRUE(boat.isDrive);
  Seconds(1.1);
  ASSERT_TRUE(boat.shipController->IsEnabled());
  const Vec3 before = boat.GetTransform().Position();
  Device().SetScriptStick(Vec2(0.3f, 1));
  Seconds(1.5);
  Device().SetScriptStick(Vec2(0));
  EXPECT_GT(glm::distance(boat.GetTransform().Position(), before), 4.0f);
  // The dog rides along on the seat.
  EXPECT_LT(glm::distance(move->GetTransform().Position(),
                          boat.GetTransform().TransformPoint(ScenDriveCarAction::kSeat)),
            0.05f);
  Release(4);
  EXPECT_FALSE(boat.isDrive);
  // The swim animation is set in the same step as leaving, while the dog's own controller is
  // expected back on only after the 1.1 s that follow.
  EXPECT_TRUE(move->GetComponent<Animator>()->GetBool("Swim"));
  Seconds(1.1);
  EXPECT_TRUE(move->IsEnabled());
  EXPECT_TRUE(move->isSwim);  // back down in the pond's water
}

TEST_F(TownRidesTest, AtTheMarketTheHarnessedSledTakesABoughtVegetable) {
  auto& sled = Get<SledControl>("MainStreet/Market/Sled");
  auto& carrots = Get<VegetableItem>("MainStreet/Market/CarrotBasket");
  // Without a sled: the tip.
  carrots.VegetableBasketClicked();
  EXPECT_TRUE(Shown(hud->NoMountTips));
  const Vec3 hitch = sled.GetTransform().Position();
  // Standing close to the sled is what makes it the dog's current sled; mounting by the HUD button
  // relies on that.
  Teleport(hitch.x, 0.05f, hitch.z - 1.2f);
  ASSERT_EQ(move->sledControl.Get(), &sled);
  EXPECT_TRUE(Shown(hud->MountButton));
  hud->MountClick();
  ASSERT_TRUE(sled.isEquip);
  EXPECT_TRUE(sled.RopeObj->ActiveSelf());
  EXPECT_TRUE(move->SledReins->ActiveSelf());
  Seconds(1);
  // Walking off pulls the sled along behind.
  Device().SetScriptStick(Vec2(0, 1));
  Seconds(1);
  Device().SetScriptStick(Vec2(0));
  Seconds(0.5);
  // Two sides of the same pull: the sled has left its old place by more than 3 m, yet trails the
  // dog by less than 2.5 m, so it was neither left behind nor moved on its own.
  EXPECT_GT(glm::distance(sled.GetTransform().Position(), hitch), 3.0f);
  EXPECT_LT(glm::distance(sled.GetTransform().Position(), move->GetTransform().Position()), 2.5f);
  // A known purse makes the sum plain: 10 coins less the price of 3 leaves 7. The experience is
  // read just before the purchase, so the gain of 5 is the carrot's alone.
  PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kGameCoins, 10);
  const float exp = PlayerPrefsKey::PlayerCurrentExp();
  carrots.VegetableBasketClicked();
  ASSERT_TRUE(Shown(hud->BuyVegButton));
  EXPECT_EQ(hud->VegPricelbl->text, "3");
  hud->VegBuyClick();
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 7);
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), exp + 5);
  ASSERT_EQ(sled.VegTrans->ChildCount(), 1);
  EXPECT_EQ(sled.VegTrans->GetChild(0)->GetGameObject().Name(), "Carrot");
}

TEST_F(TownRidesTest, TheBowlAndTheBedOfferTheirActions) {
  struct Case {
    const char* spot;
    int action;
    float seconds;
  };
  // The action number picks the HUD button and is also what the HUD is told to start. The seconds
  // are how long the action lasts: eating is over by 4.1 s, sleeping by 6.1 s.
  for (const Case& c : {Case{"Home/FoodBowlSpot", 0, 4}, Case{"Home/BedSpot", 1, 6}}) {
    SCOPED_TRACE(c.spot);
    auto& spot = Get<InDoorControl>(c.spot);
    const Vec3 p = spot.GetTransform().Position();
    Teleport(p.x + 0.6f, p.y + 0.05f, p.z);
    EXPECT_EQ(hud->IndoorControl.Get(), &spot);
    const Handle<GameObject>& button = c.action == 0 ? hud->EatButton : hud->SleepButton;
    ASSERT_TRUE(Shown(button));
    hud->InDoorAction(c.action);
    EXPECT_TRUE(spot.IsPlay);
    EXPECT_FALSE(Shown(hud->TouchPadPanel));
    Seconds(c.seconds + 0.1);
    EXPECT_FALSE(spot.IsPlay);
    EXPECT_TRUE(Shown(hud->TouchPadPanel));
    // Takes the dog away from this spot, so that the next one has to offer its button by itself.
    Teleport(30, 0.05f, 40);
  }
}

TEST_F(TownRidesTest, ThePitchingMachineSendsABallAcrossItsMatToChase) {
  auto& spot = Get<InDoorControl>("Home/PitchingMachineSpot");
  ASSERT_TRUE(spot.PitchingMachine);
  const Vec3 p = spot.GetTransform().Position();
  Teleport(p.x, 0.05f, p.z + 0.5f);
  ASSERT_TRUE(Shown(hud->PitchMachineButton));
  hud->InDoorAction(3);
  EXPECT_TRUE(spot.IsPlay);
  EXPECT_TRUE(Shown(hud->TouchPadPanel));  // the dog may chase the ball
  engine.Frame();
  GameObject* ball = nullptr;
  for (GameObject* o : engine.AllObjects())
    if (o->Name() == "PitchBall") ball = o;
  ASSERT_NE(ball, nullptr);
  const Vec3 start = ball->GetTransform().Position();
  // Nine frames for more than 1 m means the ball averages above 3.3 m/s, which a ball merely
  // dropping out of the machine would hardly show.
  Seconds(0.3);
  EXPECT_GT(glm::distance(ball->GetTransform().Position(), start), 1.0f);
}

TEST_F(TownRidesTest, TheCarouselHandsOverToItsCameraUntilTheExitButton) {
  auto& ride = Get<ThemeEnterControl>("Fairground/CarouselRide");
  QuestSystem& quests = QuestSystem::Of(engine);
  // The quest has to be accepted before the ride, so that the ride can count towards it.
  ASSERT_TRUE(quests.Accept("FairRides"));
  const Vec3 p = ride.GetTransform().Position();
  Teleport(p.x + 5.8f, 0.05f, p.z);
  ASSERT_TRUE(Shown(hud->EnterButton));
  hud->ClickEnter();
  ASSERT_TRUE(ride.IsPlay);
  EXPECT_FALSE(Shown(hud->MainPanel));
  EXPECT_FALSE(move->IsEnabled());
  ASSERT_TRUE(ride.PlayCamera);
  EXPECT_TRUE(ride.PlayCamera->ActiveInHierarchy());
  Camera* main = Camera::Main(engine);
  EXPECT_EQ(main, nullptr);  // the scene's camera is off
  GameObject& exit = At("Fairground/CarouselRide/Inside/ExitCanvas/ExitButton");
  ASSERT_TRUE(exit.ActiveInHierarchy());
  // The camera rides the turning platform.
  const Vec3 seen = ride.PlayCamera->GetTransform().Position();
  Seconds(2);
  EXPECT_GT(glm::distance(ride.PlayCamera->GetTransform().Position(), seen), 2.0f);
  EXPECT_EQ(*quests.GetState("FairRides"), QuestState::Active);  // the swings still to go
  exit.GetComponent<Button>()->Press();
  // Leaving takes about a second. The dog hasn't moved, so the enter button is expected back along
  // with the main panel.
  Seconds(1.1);
  EXPECT_FALSE(ride.IsPlay);
  EXPECT_TRUE(Shown(hud->MainPanel));
  EXPECT_TRUE(Shown(hud->EnterButton));
  EXPECT_TRUE(move->IsEnabled());
  EXPECT_NE(Camera::Main(engine), nullptr);
}

TEST_F(TownRidesTest, TheSwingRideEndsByItself) {
  auto& ride = Get<ThemeEnterControl>("Fairground/SwingRide");
  QuestSystem& quests = QuestSystem::Of(engine);
  ASSERT_TRUE(quests.Accept("FairRides"));
  QuestMessages::Of(engine).Post(nullptr, "Ride", "Carousel");  // the carousel done before
  const Vec3 p = ride.GetTransform().Position();
  Teleport(p.x + 4.5f, 0.05f, p.z);
  ASSERT_TRUE(Shown(hud->EnterButton));
  hud->ClickEnter();
  ASSERT_TRUE(ride.IsPlay);
  // Brackets the end of the ride: still going after 10.5 s, over by 11.5 s.
  Seconds(10.5);
  EXPECT_TRUE(ride.IsPlay);
  Seconds(1.0);
  EXPECT_FALSE(ride.IsPlay);
  EXPECT_TRUE(move->IsEnabled());
  EXPECT_EQ(*quests.GetState("FairRides"), QuestState::Successful);
  // The text after the check is evaluated only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace pt::test
