/*
 * Checks a boat the dog can drive, from boarding and steering to leaving, and separately the lift
 * that keeps a hull afloat. Entering the boarding trigger stores the drive action in the dog's
 * `itemAction` and shows the HUD button; releasing button 4 then seats the dog, and about a second
 * later the ship controller is enabled, which starts the motor and sends the "Boat" message.
 * Leaving runs the same way back, with another delay before the dog can move. The lift tests use
 * bare floating bodies without a boat, and read either the computed force or the height where the
 * body comes to rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/ScenDriveCarAction.h"
#include "game/world/ShipController.h"
#include "game/world/ShipFloatAI.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/game/world/WorldHud.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class VehicleTest : public DogWorld {
 protected:
  // The HUD is created ahead of the boat and the dog, so it is there to record `driveShown` when
  // the trigger is first entered.
  VehicleTest() {
    Ground();
    hud = engine.CreateObject("HUD")->AddComponent<WorldHud>();
    QuestMessages::Of(engine).Subscribe(nullptr, "Boat", "",
                                        [this](const QuestMessage&) { ++sent; });
  }
  // Counts 30 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
  // product just under a whole number does not lose one.
  void Seconds(double s) { Frames(static_cast<int>(s * 30 + 0.5)); }

  // A boat standing on the ground at (0, 0, 8) facing +z, its boarding trigger around it.
  void Boat() {
    GameObject* boat = engine.CreateObject("Boat");
    boat->GetTransform().SetPosition(Vec3(0, 0.3f, 8));
    boat->AddComponent<QuestMessageSender>()->messages = {{"Boat", "", Value()}};
    body = boat->AddComponent<Rigidbody>();
    body->mass = 1.5f;
    // Physics cannot turn or tip the hull, so the change of heading measured in the stick test has
    // to come from the controller.
    body->constraints = kFreezeRotation;
    boat->AddComponent<BoxCollider>()->size = Vec3(1.6f, 0.6f, 3.0f);
    GameObject* zone = engine.CreateObject("Boarding", &boat->GetTransform());
    zone->SetLayer(LayerMask::NameToLayer("Boat"));
    auto* trigger = zone->AddComponent<BoxCollider>();
    // The zone reaches from z = 5 to z = 11 and the hull from 6.5 to 9.5. A dog placed at z = 6 is
    // therefore inside the trigger but in front of the hull.
    trigger->size = Vec3(6, 2, 6);
    trigger->isTrigger = true;
    drive = boat->AddComponent<ScenDriveCarAction>();
    drive->itemType = SceneItemType::DriveCar;
    drive->itemCollider = trigger;
    drive->audioSource = boat->AddComponent<AudioSource>();
    drive->audioSource->clip =
        AudioClip::Create("Motor", std::vector<float>(48000, 0.1f), 1, 48000);
    drive->audioSource->loop = true;
    // Must be off, or a playing source would not prove that the steering started the motor.
    // Looping keeps the one-second clip going for as long as the boat is driven.
    drive->audioSource->playOnAwake = false;
    ship = boat->AddComponent<ShipController>();
    ship->driveCar = drive;
    ship->rig = body;
    // Steering stays off until boarding enables it. The stick test enables it by hand and needs no
    // dog.
    ship->SetEnabled(false);
    drive->shipController = ship;
    sent = 0;  // added enabled, the controller has already sent once
  }
  Vec3 Flat(const Vec3& v) const { return Vec3(v.x, 0, v.z); }

  WorldHud* hud = nullptr;
  Rigidbody* body = nullptr;
  ScenDriveCarAction* drive = nullptr;
  ShipController* ship = nullptr;
  int sent = 0;
};

TEST_F(VehicleTest, BoardingSeatsTheDogAndButtonFourLeavesOnlyOnceSteeringHasBegun) {
  Boat();
  Dog(Vec3(0, 0.1f, 6));
  Frames(3);
  EXPECT_EQ(move->itemAction.Get(), drive);
  EXPECT_TRUE(hud->driveShown);

  Release(4);
  EXPECT_TRUE(drive->isDrive);
  EXPECT_TRUE(move->IsDriving);
  EXPECT_FALSE(move->IsEnabled());
  EXPECT_TRUE(Anim().GetBool("Drive"));
  EXPECT_EQ(move->GetTransform().Parent(), &drive->GetTransform());
  EXPECT_EQ(move->GetTransform().LocalPosition(), ScenDriveCarAction::kSeat);
  EXPECT_FALSE(drive->itemCollider->IsEnabled());
  EXPECT_EQ(move->itemAction.Get(), drive);  // the trigger's exit while seated keeps it

  // Within the first second button 4 does nothing.
  Release(4);
  // Still driving after the second release: the wait has to pass first, otherwise a double press
  // would put the dog straight back out.
  EXPECT_TRUE(drive->isDrive);
  Seconds(1.0);
  EXPECT_TRUE(ship->IsEnabled());
  EXPECT_TRUE(drive->audioSource->IsPlaying());  // the motor starts with the steering
  EXPECT_EQ(sent, 1);

  // Capturing starts before the release, as the message is written during the call or its frames.
  LogCapture log;
  Release(4);
  EXPECT_TRUE(log.Contains("--------------StopDrive-------------------"));
  EXPECT_FALSE(drive->isDrive);
  EXPECT_FALSE(move->IsDriving);
  EXPECT_FALSE(ship->IsEnabled());
  EXPECT_FALSE(drive->audioSource->IsPlaying());
  EXPECT_TRUE(Anim().GetBool("Swim"));  // leaving always puts the dog in the water
  EXPECT_EQ(move->GetTransform().Parent(), nullptr);
  // Set down on the left, clear of the hull (half of 1.6 m wide) by the dog's own radius.
  const Vec3 off = drive->GetTransform().InverseTransformPoint(move->GetTransform().Position());
  const float radius = move->GetComponent<CapsuleCollider>()->radius;
  // Measured in the boat's own space, so negative x is its left whatever its heading. With a
  // radius of 0.2 the dog would have to end up between -1.3 and -1.0.
  EXPECT_LT(off.x, -0.8f - radius);
  EXPECT_GT(off.x, -0.8f - radius - 0.3f);
  // Leaving has its own delay: the dog's control and the boarding trigger come back a second
  // later.
  EXPECT_FALSE(move->IsEnabled());
  Seconds(1.0);
  EXPECT_TRUE(move->IsEnabled());
  EXPECT_TRUE(drive->itemCollider->IsEnabled());
}

TEST_F(VehicleTest, TheStickDrivesAlongTheFacingAndACentredStickHaltsInTheSameStep) {
  struct Case {
    const char* name;
    Vec2 stick;
    float forwardSpeed;
  };
  Boat();
  // Without gravity the vertical speed of 2 given below is still there when the next step reads
  // it.
  body->useGravity = false;
  ship->SetEnabled(true);
  Frames(2);
  for (const Case& c : std::vector<Case>{{"full ahead", {0, 1}, 10},
                                         {"half ahead", {0, 0.5f}, 5},
                                         {"astern", {0, -1}, -10},
                                         {"turning on the spot", {1, 0}, 0}}) {
    SCOPED_TRACE(c.name);
    Stick(c.stick);
    Frames(1);
    const Vec3 v = body->Velocity();
    const Vec3 f = Flat(drive->GetTransform().Forward());
    // The projection on the heading keeps the sign, so astern gives -10. The length check after it
    // rules out sideways drift, which the projection would miss.
    EXPECT_NEAR(glm::dot(Flat(v), glm::normalize(f)), c.forwardSpeed, 0.3f);
    EXPECT_NEAR(glm::length(Flat(v)), std::fabs(c.forwardSpeed), 0.3f);
    // Let go: the next step sets no horizontal speed, whatever the vertical.
    body->SetVelocity(Vec3(v.x, 2.0f, v.z));
    Stick(Vec2(0));
    // A single frame, since the halt must not take several steps to fade out. `MoveVec` is the
    // velocity the controller sets: exactly 0 across, with the vertical part carried over.
    engine.Frame();
    EXPECT_EQ(Flat(ship->MoveVec), Vec3(0));
    EXPECT_NEAR(ship->MoveVec.y, 2.0f, 0.05f);
  }
  // Sideways stick turns the boat to the right.
  const float before = drive->GetTransform().EulerAngles().y;
  Stick(Vec2(1, 0));
  Frames(10);
  // 10 frames are a third of a second, so 20 degrees mean 60 degrees a second. The heading starts
  // near 0, so the difference does not wrap at 360.
  EXPECT_NEAR(drive->GetTransform().EulerAngles().y - before, 20.0f, 0.5f);
}

TEST_F(VehicleTest, LiftIsOneGravityAtTheWaterLineAndNoneOneFloatHeightAbove) {
  struct Case {
    const char* name;
    float height;  // of the lift point above the water
    float floatHeight;
    bool dogSwims;  // with the dog tied in as PMC, else no PMC
    bool tiedToDog;
    float lift;  // expected upward force
  };
  // The lift is 9.81 * (1 - height / floatHeight), never below 0. Half a metre up gives half of
  // 9.81, half a metre under gives 1.5 times it, and two heights up would give -1 and is cut to 0.
  const std::vector<Case> cases = {
      {"at the water line", 0.0f, 1.0f, false, false, 9.81f},
      {"half way up", 0.5f, 1.0f, false, false, 9.81f * 0.5f},
      {"one float height above", 1.0f, 1.0f, false, false, 0.0f},
      {"two float heights above", 2.0f, 1.0f, false, false, 0.0f},
      {"below the water", -0.5f, 1.0f, false, false, 9.81f * 1.5f},
      {"no float height", 0.0f, 0.0f, false, false, 0.0f},
      {"negative float height", 0.0f, -1.0f, false, false, 0.0f},
      {"dog on land", 0.0f, 1.0f, false, true, 0.0f},
      {"dog swimming", 0.0f, 1.0f, true, true, 9.81f},
  };
  Dog(Vec3(20, 0.1f, 0));
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    GameObject* g = engine.CreateObject("Float");
    // The lift point is 0.2 above the origin, so the origin goes 0.2 lower. For height 0.5 that is
    // y = 0.12, with the lift point at 0.32, half a metre above -0.18.
    g->GetTransform().SetPosition(Vec3(0, -0.18f + c.height - 0.2f, 0));
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = true;  // stays put: the force is only written down
    auto* floater = g->AddComponent<ShipFloatAI>();
    floater->waterLevel = -0.18f;
    floater->floatHeight = c.floatHeight;
    floater->bounceDamp = 0.05f;
    floater->buoyancyCentreOffset = Vec3(0, 0.2f, 0);
    if (c.tiedToDog) floater->PMC = move;
    move->isSwim = c.dogSwims;
    engine.Frame();
    // Cleared so that a force left from the frame cannot pass for a new one. Two calls must still
    // give 9.81, not 19.62, so the value is set and not summed.
    floater->uplift = Vec3(0);
    floater->FixedUpdate();
    floater->FixedUpdate();
    EXPECT_NEAR(floater->uplift.y, c.lift, 1e-3f);
    EXPECT_TRUE(std::isfinite(floater->uplift.y));
    // Dividing by a height of 0 would give an infinite or undefined lift. The warning appears once
    // per floater, although both calls and the frame run into the same bad value.
    if (c.floatHeight <= 0) {
      EXPECT_EQ(log.Count("floatHeight must be above 0"), 1);
    }
    engine.Destroy(g);
  }
}

TEST_F(VehicleTest, AFloatingBoatSettlesNearTheWaterAndDampedSpeedLowersTheLift) {
  GameObject* g = engine.CreateObject("Float");
  g->GetTransform().SetPosition(Vec3(0, 2, 0));
  auto* rb = g->AddComponent<Rigidbody>();
  rb->mass = 1.5f;
  auto* floater = g->AddComponent<ShipFloatAI>();
  floater->waterLevel = 4.0f;  // above the ground, so it floats freely
  floater->floatHeight = 1.0f;
  floater->bounceDamp = 0.5f;
  Frames(300);
  // Where f equals the mass: half a float height under the water line.
  EXPECT_NEAR(g->GetTransform().Position().y, 3.5f, 0.1f);
  // Rules out a body that merely passes 3.5 while still bobbing; the damping has to have settled
  // it within the 10 seconds.
  EXPECT_NEAR(rb->Velocity().y, 0.0f, 0.1f);
}

TEST_F(VehicleTest, LeavingAnotherVehiclesTriggerKeepsTheOneTheDogStandsAt) {
  Boat();
  Dog(Vec3(0, 0.1f, 6));
  Frames(3);
  ASSERT_EQ(move->itemAction.Get(), drive);
  // A second drivable nearby that the dog touched and left.
  GameObject* other = engine.CreateObject("Other");
  auto* second = other->AddComponent<ScenDriveCarAction>();
  // The handlers are called directly, as this object has no collider of its own, and the dog's
  // collider is passed as the one that entered.
  second->OnTriggerEnter(*move->GetComponent<Collider>());
  EXPECT_EQ(move->itemAction.Get(), second);
  // Stands for the dog having gone back to the boat. The exit that follows may clear the link just
  // when it still points to the vehicle being left.
  move->itemAction = drive;
  second->OnTriggerExit(*move->GetComponent<Collider>());
  EXPECT_EQ(move->itemAction.Get(), drive);
  EXPECT_TRUE(hud->driveShown);
  // 15 m from the edge of the boarding zone: now the exit comes from the linked boat itself, so
  // both the link and the button go.
  move->GetTransform().SetPosition(Vec3(0, 0.1f, -10));
  Frames(3);
  EXPECT_EQ(move->itemAction.Get(), nullptr);
  EXPECT_FALSE(hud->driveShown);
}

}  // namespace
}  // namespace pt::test
