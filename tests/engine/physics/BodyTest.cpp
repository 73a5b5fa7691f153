/*
 * Drives rigid bodies and colliders through short simulations and compares the resulting
 * transforms, velocities, sleep state and query hits with numbers worked out by hand. A typical
 * test builds objects with the fixture's helpers, sets fields on their components, advances
 * physics with Steps or Seconds, and then reads the outcome. The expected values assume a step of
 * 0.02 seconds. Where a change must take effect at once, the check comes before any further step,
 * so the order of those lines is part of the test. The settings test at the end builds its own
 * engine, because gravity and the layer matrix are read from a settings file at start-up.
 */
#include <fstream>
#include <functional>

#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, BoxFallsToRestOnTheGroundAndFallsAsleep) {
  Ground();
  GameObject* box = Box("Box", Vec3(0, 3, 0));
  auto* body = box->GetComponent<Rigidbody>();
  // Half a second of free fall drops the box about 1.2 units from y = 3, so it is still in the
  // air. It needs about 0.7 seconds to cover the 2.5 units down to its resting height.
  Seconds(0.5f);
  EXPECT_LT(box->GetTransform().Position().y, 3.0f);  // physics moves the transform
  EXPECT_LT(body->Velocity().y, -1.0f);
  Seconds(2.0f);
  // The unit box rests with its centre half an edge above the ground's top at y = 0.
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.05f);
  // Bullet lets a body sleep only after it has stayed slow for a while, so lying still is not
  // enough and the test waits on.
  Seconds(4.0f);
  EXPECT_TRUE(body->IsSleeping());
  // Writing a velocity wakes it and it moves at once.
  body->SetVelocity(Vec3(2, 0, 0));
  EXPECT_FALSE(body->IsSleeping());
  // Five steps are 0.1 seconds, at most 0.2 units at 2 units a second. The lower limit of 0.05
  // leaves room for friction.
  Steps(5);
  EXPECT_GT(box->GetTransform().Position().x, 0.05f);
}

TEST_F(BodyTest, GravityDragAndForcesActAsSet) {
  // Without gravity, drag is the only thing that changes the velocity in the first part.
  world.SetGravity(Vec3(0, 0, 0));
  GameObject* a = Box("Drag", Vec3(0, 10, 0));
  auto* drag = a->GetComponent<Rigidbody>();
  drag->drag = 40.0f;  // beyond what Bullet's damping (0..1) could express
  drag->SetVelocity(Vec3(10, 0, 0));
  Steps(1);
  // Drag divides the speed by 1 + drag * step: 10 / 1.8 is about 5.56. Subtracting drag * step
  // instead would give 10 * 0.2 = 2, and would turn the body round once drag passed 50.
  EXPECT_NEAR(drag->Velocity().x, 10.0f / (1.0f + 40.0f * 0.02f), 1e-3f);

  world.SetGravity(Vec3(0, -9.81f, 0));
  GameObject* floating = Box("Floating", Vec3(10, 10, 0));
  floating->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* pushed = Box("Pushed", Vec3(20, 10, 0));
  auto* p = pushed->GetComponent<Rigidbody>();
  p->useGravity = false;
  p->mass = 2.0f;
  p->AddForce(Vec3(0, 0, 4), ForceMode::Impulse);  // 2 m/s on a 2 kg body
  Steps(10);
  // Ten steps of gravity would have lowered it by about 0.2 units, far more than the tolerance.
  EXPECT_NEAR(floating->GetTransform().Position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(p->Velocity().z, 2.0f, 1e-3f);
  // A force in the body's own frame follows its rotation.
  GameObject* turned = Box("Turned", Vec3(30, 10, 0));
  // A yaw of 90 degrees turns local +z to world +x, so the push below must show up in x and leave
  // z at zero. VelocityChange leaves mass out, hence exactly 1.
  turned->GetTransform().SetRotation(math::Euler(0, 90, 0));
  auto* t = turned->GetComponent<Rigidbody>();
  t->useGravity = false;
  t->AddRelativeForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(t->Velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(t->Velocity().z, 0.0f, 1e-3f);
}

// Rotation and mass are written after the object is created but before its first step. The force
// has to use these later values and must not be lost because the body is new.
TEST_F(BodyTest, ForceOnABodyCreatedThisFrameActsInTheNextStep) {
  world.SetGravity(Vec3(0));
  Steps(1);
  GameObject* shot = Box("Shot", Vec3(0, 1, 0));  // a projectile just fired
  shot->GetTransform().SetRotation(math::Euler(0, 90, 0));
  auto* body = shot->GetComponent<Rigidbody>();
  body->mass = 2.0f;
  body->AddRelativeForce(Vec3(0, 0, 100));  // along its own forward: world +x
  Steps(1);
  // A plain force is divided by the mass and lasts one step: 100 / 2 * 0.02 = 1. If it carried
  // over, the second step would bring the speed to 2.
  EXPECT_NEAR(body->Velocity().x, 100.0f / 2.0f * 0.02f, 1e-3f);
  EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-3f);
  Steps(1);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-3f);  // a force lasts one step
}

TEST_F(BodyTest, FrozenRotationKeepsABodyUpright) {
  Ground();
  GameObject* box = Box("Box", Vec3(0, 0.6f, 0));
  auto* body = box->GetComponent<Rigidbody>();
  body->constraints = kFreezeRotation;
  // The impulse lands 0.5 above the centre of the box, which would tip a free body over. The angle
  // must stay at zero while z still grows, which shows that the constraint stops rotation but not
  // travel.
  body->AddForceAtPosition(Vec3(0, 0, 50), Vec3(0, 1.1f, 0), ForceMode::Impulse);
  Seconds(0.5f);
  EXPECT_NEAR(math::Angle(box->GetTransform().Rotation(), Quat(1, 0, 0, 0)), 0.0f, 0.01f);
  EXPECT_GT(box->GetTransform().Position().z, 0.5f);
}

TEST_F(BodyTest, KinematicBodyFollowsTheParentItIsSeatedIn) {
  GameObject* boat = Box("Boat", Vec3(0, 0, 0), true, Vec3(3, 0.5f, 3));
  boat->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* dog = Sphere("Dog", Vec3(10, 1, 0), 0.4f, true);
  auto* dogBody = dog->GetComponent<Rigidbody>();
  // The dog is simulated as a dynamic body first, so the switch to kinematic happens on a body
  // already in the world.
  Steps(2);
  dogBody->isKinematic = true;
  // Passing false keeps the local pose instead of the world pose. The local position set next then
  // places the dog one unit above the boat.
  dog->GetTransform().SetParent(&boat->GetTransform(), false);
  dog->GetTransform().SetLocalPosition(Vec3(0, 1, 0));
  for (int i = 1; i <= 20; ++i) {
    boat->GetTransform().SetPosition(Vec3(0.1f * i, 0, 0));
    Steps(1);
  }
  // The dog's collider is where its parent took it, and it still rides there.
  EXPECT_NEAR(dog->GetTransform().Position().x, 2.0f, 1e-4f);
  // The boat is 0.5 high, so its top is at y = 0.25 and a small sphere at y = 1 can find only the
  // dog. The second query looks at the place the dog left, where no shape may remain.
  auto found = Physics::OverlapSphere(Vec3(2, 1, 0), 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->GetGameObject(), dog);
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(10, 1, 0), 0.5f).empty());
  // Bullet derived the kinematic body's velocity from the moves (used by impacts).
  EXPECT_NEAR(boat->GetComponent<Rigidbody>()->Velocity().x, 0.1f / 0.02f, 0.05f);
}

// Here no test code moves either transform after the start: the solver moves the boat, and the
// seated dog has to follow the result. The boat's rotation is frozen so the offset stays (0, 1, 0)
// in world space.
TEST_F(BodyTest, KinematicBodyRidesADynamicBoatMovedByPhysics) {
  GameObject* boat = Box("Boat", Vec3(0, 0, 0), true, Vec3(3, 0.5f, 3));
  auto* boatBody = boat->GetComponent<Rigidbody>();
  boatBody->useGravity = false;
  boatBody->constraints = kFreezeRotation;
  GameObject* dog = Sphere("Dog", Vec3(0, 1, 0), 0.4f, true);
  dog->GetComponent<Rigidbody>()->isKinematic = true;
  dog->GetTransform().SetParent(&boat->GetTransform(), true);
  boatBody->SetVelocity(Vec3(0, 0, 2));
  Seconds(1.0f);
  const Vec3 boatAt = boat->GetTransform().Position();
  EXPECT_NEAR(boatAt.z, 2.0f, 0.05f);
  EXPECT_NEAR(glm::length(dog->GetTransform().Position() - (boatAt + Vec3(0, 1, 0))), 0, 1e-4f);
  // The query checks the dog's collider as well, since a transform could follow the boat while the
  // shape stayed behind.
  auto found = Physics::OverlapSphere(boatAt + Vec3(0, 1, 0), 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->GetGameObject(), dog);
}

TEST_F(BodyTest, BodyAddedOrRemovedAtRunTimeTakesOverTheCollidersBelowIt) {
  GameObject* crate = Box("Crate", Vec3(0, 5, 0), false);
  GameObject* lid = engine.CreateObject("Lid", &crate->GetTransform());
  // The lid spans 0.5 to 0.7 above the crate's centre, flush with the crate's top. A ray from
  // above therefore meets the lid first.
  lid->GetTransform().SetLocalPosition(Vec3(0, 0.6f, 0));
  lid->AddComponent<BoxCollider>()->size = Vec3(1, 0.2f, 1);
  Steps(5);
  EXPECT_EQ(crate->GetTransform().Position().y, 5.0f);  // static so far
  auto* body = crate->AddComponent<Rigidbody>();
  Steps(10);
  EXPECT_LT(crate->GetTransform().Position().y, 4.9f);
  // The collider is on the child, yet it must belong to the body that was added to its parent
  // later.
  EXPECT_EQ(lid->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), &hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), lid);
  EXPECT_EQ(hit.GetRigidbody(), body);
  engine.Destroy(body);
  // Read after the body is destroyed and before the next step, so any movement left over from the
  // fall would break the exact comparison.
  const float y = crate->GetTransform().Position().y;
  Steps(10);
  EXPECT_EQ(crate->GetTransform().Position().y, y);  // static again
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), &hit));
  EXPECT_EQ(hit.GetRigidbody(), nullptr);
}

// Each body must keep its own velocity despite the parent link. If the cart's motion were passed
// on, the ball would end at x = 2 instead of 0. Creating the ball before its parent covers the
// order in which a child is handled first.
TEST_F(BodyTest, DynamicChildBodyMovesOnItsOwnNotWithItsParent) {
  world.SetGravity(Vec3(0));
  GameObject* ball = Sphere("Ball", Vec3(0, 3, 0), 0.2f, true);  // created before its parent
  GameObject* cart = Box("Cart", Vec3(0, 0, 0), true);
  ball->GetTransform().SetParent(&cart->GetTransform(), true);
  cart->GetComponent<Rigidbody>()->SetVelocity(Vec3(2, 0, 0));
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 1));
  Seconds(1.0f);
  EXPECT_NEAR(cart->GetTransform().Position().x, 2.0f, 1e-3f);
  const Vec3 at = ball->GetTransform().Position();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 1.0f, 1e-3f);
}

TEST_F(BodyTest, CapsuleCentreChangeTakesEffectAtOnce) {
  GameObject* dog = engine.CreateObject("Dog");
  auto* capsule = dog->AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.0f;
  capsule->center = Vec3(0, 0.5f, 0);
  auto* body = dog->AddComponent<Rigidbody>();
  body->isKinematic = true;
  Steps(1);
  RaycastHit hit;
  // With its centre at 0.5 the capsule reaches from y = 0 to 1, so a ray at 0.9 hits and one at
  // 1.3 misses. With the centre at 1 it reaches from 0.5 to 1.5, and the same ray at 1.3 must hit
  // without a step in between.
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0.9f, 0), Vec3(1, 0, 0), &hit));
  EXPECT_FALSE(Physics::Raycast(Vec3(-5, 1.3f, 0), Vec3(1, 0, 0), &hit));
  capsule->center = Vec3(0, 1.0f, 0);  // the jump raises it
  EXPECT_TRUE(Physics::Raycast(Vec3(-5, 1.3f, 0), Vec3(1, 0, 0), &hit));
  EXPECT_NEAR(capsule->GetBounds().center.y, 1.0f, 1e-3f);
  EXPECT_NEAR(capsule->GetBounds().size.y, 1.0f, 0.02f);  // height includes the caps
}

TEST_F(BodyTest, IgnoredLayerPairsPassThroughEachOther) {
  const int ground = LayerMask::NameToLayer("Ground");
  const int car = LayerMask::NameToLayer("Car");
  // A negative index means the layer name is unknown, and the calls below need valid indices.
  ASSERT_GE(ground, 0);
  ASSERT_GE(car, 0);
  Ground()->SetLayer(ground);
  GameObject* kept = Box("Kept", Vec3(-3, 2, 0));
  GameObject* passes = Box("Passes", Vec3(3, 2, 0));
  passes->SetLayer(car);
  // The pair is set after both boxes exist, and it is read back in the opposite order because the
  // rule is symmetric. The box left on its own layer is the control: it must still land.
  Physics::IgnoreLayerCollision(ground, car);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(car, ground));
  Seconds(1.5f);
  EXPECT_NEAR(kept->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_LT(passes->GetTransform().Position().y, -2.0f);
}

TEST_F(BodyTest, BodiesAndCollidersLoadFromSceneData) {
  // The ground is centred at -0.5 and 1 high, so its top is at y = 0 and the ball of radius 0.25
  // must rest at 0.25. The zone's direction of 2 lays its long axis along z, which the bounds
  // check at the end confirms.
  auto data = nlohmann::json::parse(R"({"objects": [
    {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Ball", "position": [0, 2, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0, 0]}},
                    {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5,
                                                     "useGravity": true, "constraints": 112}}]},
    {"name": "Zone", "position": [5, 0, 0],
     "components": [{"type": "CapsuleCollider",
                     "fields": {"isTrigger": true, "radius": 1, "height": 4, "direction": 2}}]}
  ]})");
  // Capturing starts before the scene is built so that loading errors are caught.
  LogCapture log;
  ASSERT_TRUE(SceneLoader(engine).BuildScene(data, "physics.json", *engine.ActiveScene()));
  EXPECT_TRUE(log.Errors().empty());
  GameObject* ball = engine.FindObject("Ball");
  ASSERT_NE(ball, nullptr);
  auto* body = ball->GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass, 3.0f);
  EXPECT_TRUE(body->FreezeRotation());
  Seconds(1.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.03f);
  auto* zone = engine.FindObject("Zone")->GetComponent<CapsuleCollider>();
  EXPECT_TRUE(zone->IsTrigger());
  EXPECT_NEAR(zone->GetBounds().size.z, 4.0f, 0.02f);
}

// One way to take the shelf away. The name becomes the test's suffix, so it must be unique and
// made of characters that GoogleTest accepts.
struct SupportLoss {
  const char* name;
  std::function<void(Engine&, GameObject* shelf)> apply;
};

class SupportLossTest : public PhysicsFixture, public ::testing::WithParamInterface<SupportLoss> {};

TEST_P(SupportLossTest, SleepingBodyFallsWhenWhatHeldItGoes) {
  GameObject* shelf = Box("Shelf", Vec3(0, 2, 0), false, Vec3(4, 0.2f, 4));
  // The shelf's top is at 2.1, so the box starts in its resting position and can fall asleep
  // without landing first.
  GameObject* box = Box("Box", Vec3(0, 2.6f, 0));
  auto* body = box->GetComponent<Rigidbody>();
  Seconds(5.0f);
  // The test proves nothing unless the box is asleep here, so it stops if that fails.
  ASSERT_TRUE(body->IsSleeping());
  GetParam().apply(engine, shelf);
  Seconds(0.5f);
  EXPECT_FALSE(body->IsSleeping());
  // Half a second of fall takes the box from 2.6 to about 1.3. Reaching 1.5 already needs about
  // 0.47 seconds, so it has to wake almost as soon as the support goes.
  EXPECT_LT(box->GetTransform().Position().y, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SupportLossTest,
    ::testing::Values(
        SupportLoss{
            "ColliderDisabled",
            [](Engine&, GameObject* s) { s->GetComponent<BoxCollider>()->SetEnabled(false); }},
        SupportLoss{"ObjectDestroyed", [](Engine& e, GameObject* s) { e.Destroy(s); }},
        SupportLoss{"ObjectDeactivated", [](Engine&, GameObject* s) { s->SetActive(false); }},
        SupportLoss{
            "MovedAway",
            [](Engine&, GameObject* s) { s->GetTransform().SetPosition(Vec3(0, -10, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, DroppedCarriedToyFallsFromTheMouthAtRest) {
  GameObject* dog = Box("Dog", Vec3(0, 1, 0), true);
  dog->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* toy = Sphere("Toy", Vec3(0.8f, 1, 0), 0.1f, true);  // held in front
  auto* toyBody = toy->GetComponent<Rigidbody>();
  toyBody->isKinematic = true;
  toy->GetTransform().SetParent(&dog->GetTransform(), true);
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 0.2 bring the toy from x = 0.8 to 2.8. Each covers 0.2 units in 0.02 seconds,
    // which is the speed of 10 checked below.
    dog->GetTransform().SetPosition(Vec3(0.2f * i, 1, 0));  // 10 units a second
    Steps(1);
  }
  EXPECT_NEAR(toyBody->Velocity().x, 10.0f, 0.1f);  // carried: moves with the dog
  // Passing true keeps the world pose, so the toy is let go at x = 2.8. It must then fall straight
  // down and not fly on with the dog's speed.
  toy->GetTransform().SetParent(nullptr, true);
  toyBody->isKinematic = false;
  Steps(10);
  EXPECT_NEAR(toyBody->Velocity().x, 0.0f, 1e-3f);
  EXPECT_NEAR(toy->GetTransform().Position().x, 2.8f, 1e-3f);
  EXPECT_LT(toyBody->Velocity().y, -1.0f);
  // A throw right after the switch keeps its velocity.
  toyBody->isKinematic = true;
  Steps(1);
  toyBody->isKinematic = false;
  // Written after the switch to dynamic: dropping the carried speed must not wipe a velocity set
  // later.
  toyBody->SetVelocity(Vec3(0, 0, 3));
  Steps(1);
  EXPECT_NEAR(toyBody->Velocity().z, 3.0f, 1e-3f);
}

TEST_F(BodyTest, ChildColliderMovedWithinItsBodyMovesTheShape) {
  GameObject* car = engine.CreateObject("Car");
  car->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* door = engine.CreateObject("Door", &car->GetTransform());
  door->AddComponent<BoxCollider>()->size = Vec3(1);
  Steps(1);
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0)));
  // No step follows this move, so the queries themselves must see the new place. The hit names the
  // door's collider but the car's body.
  door->GetTransform().SetLocalPosition(Vec3(3, 0, 0));
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0)));
  ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), &hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), door);
  EXPECT_EQ(hit.GetRigidbody(), car->GetComponent<Rigidbody>());
}

// Uses a plain TEST because the engine has to be built with this test's own settings.
TEST(PhysicsSettingsTest, GravityAndLayerMatrixComeFromSettingsAndBadEntriesAreReported) {
  auto settings = nlohmann::json::parse(
      std::ifstream(std::string(PAWTOWN_SOURCE_DIR) + "/assets/settings.json"));
  // Only the physics section is replaced, and the rest of the real settings stays. Of the four
  // entries one is valid; the others name an unknown layer, are not a list, or hold a single name.
  settings["physics"] = nlohmann::json::parse(R"({"gravity": [0, -5, 0],
    "ignoreCollisions": [["Ground", "Car"], ["Car", "NoSuchLayer"], "Water", ["Water"]]})");
  const std::string assets = TempFolder();
  std::ofstream(assets + "/settings.json") << settings.dump();
  EngineConfig config = HeadlessConfig();
  config.assetsPath = assets;
  // Must exist before the engine, whose constructor reads the settings and reports the bad
  // entries.
  LogCapture log;
  Engine engine(config);
  PhysicsWorld& world = engine.GetService<PhysicsWorld>();
  EXPECT_EQ(world.Gravity(), Vec3(0, -5, 0));
  const int ground = LayerMask::NameToLayer("Ground"), car = LayerMask::NameToLayer("Car");
  const int water = LayerMask::NameToLayer("Water");
  EXPECT_TRUE(world.GetIgnoreLayerCollision(car, ground));
  // Pairs not listed keep colliding, and so does a listed layer with itself.
  EXPECT_FALSE(world.GetIgnoreLayerCollision(car, water));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(ground, ground));
  EXPECT_EQ(log.Errors().size(), 3u);  // the unknown layer and the two malformed entries
  EXPECT_EQ(LayerMask::GetMask("Ground", "Car"), (1u << ground) | (1u << car));
  // An unknown name adds no bit to the mask and leaves the known ones in place.
  EXPECT_EQ(LayerMask::GetMask("Ground", "NoSuchLayer"), 1u << ground);
  EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

}  // namespace
}  // namespace pt::test
