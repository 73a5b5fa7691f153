// What rests costs nothing, and resting never loses what it must see: kinematic bodies and
// triggers that stand still sleep in Bullet, wake when code moves them, and keep their contacts
// and trigger events exactly right; resting bodies are synced again when code touches them.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

class RestingTest : public PhysicsFixture {
 protected:
  // One physics step at a time, outside frames (a frame may take two).
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
};

// A kinematic tile with a trigger, like the puzzle's.
GameObject* Tile(Engine& engine, const std::string& name, const Vec3& pos) {
  GameObject* o = engine.CreateObject(name);
  o->GetTransform().SetPosition(pos);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = Vec3(0.96f, 0.96f, 0.5f);
  box->isTrigger = true;
  o->AddComponent<Rigidbody>()->isKinematic = true;
  return o;
}

TEST_F(RestingTest, StillKinematicTilesSleepAndAMovedOneStillTriggers) {
  GameObject* held = Tile(engine, "Held", Vec3(0, 0, 0));
  auto* log = held->AddComponent<ContactLog>();
  GameObject* a = Tile(engine, "A", Vec3(1, 0, 0));
  GameObject* b = Tile(engine, "B", Vec3(2, 0, 0));
  Step(3);
  // Nothing moves: every tile and trigger rests in Bullet.
  for (GameObject* o : {held, a, b})
    EXPECT_FALSE(o->GetComponent<Rigidbody>()->Body()->isActive()) << o->Name();
  EXPECT_EQ(log->entries.size(), 0u);
  // Dragged over A: enter, then stays while it is held still over A (both asleep), exit as it
  // goes on, enter over B.
  held->GetTransform().SetPosition(Vec3(0.9f, 0, 0));
  Step();
  EXPECT_EQ(log->Lines(), std::vector<std::string>{"TriggerEnter:A"});
  Step(5);
  EXPECT_EQ(log->Count("TriggerStay:A"), 5);
  EXPECT_FALSE(held->GetComponent<Rigidbody>()->Body()->isActive());
  held->GetTransform().SetPosition(Vec3(2.0f, 0, 0));
  Step();
  EXPECT_EQ(log->Count("TriggerExit:A"), 1);
  EXPECT_EQ(log->Count("TriggerEnter:B"), 1);
  // B moved away from under the still tile: B's move alone ends the touch.
  Step(3);
  b->GetTransform().SetPosition(Vec3(5, 0, 0));
  Step();
  EXPECT_EQ(log->Count("TriggerExit:B"), 1);
  EXPECT_EQ(log->Count("TriggerEnter"), 2);
  EXPECT_EQ(log->Count("TriggerStay:B"), 3);
}

TEST_F(RestingTest, AKinematicBodyKeepsTheSpeedOfItsMovesAndRestsAtZero) {
  GameObject* o = Box("Mover", Vec3(0, 5, 0));
  auto* body = o->GetComponent<Rigidbody>();
  body->isKinematic = true;
  Step(2);
  for (int i = 1; i <= 5; ++i) {
    o->GetTransform().SetPosition(Vec3(0.02f * static_cast<float>(i), 5, 0));  // 1 m/s
    Step();
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-3f) << i;
  }
  Step();  // not moved before this step: at rest, asleep
  EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 1e-6f);
  EXPECT_FALSE(body->Body()->isActive());
}

TEST_F(RestingTest, ASleepingBoxWakesWhenAStillKinematicBodyPushesIt) {
  Ground();
  GameObject* box = Box("Box", Vec3(0, 0.5f, 0));
  auto* boxBody = box->GetComponent<Rigidbody>();
  GameObject* pusher = Box("Pusher", Vec3(-1.5f, 0.5f, 0));
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  Seconds(3);
  ASSERT_TRUE(boxBody->IsSleeping());
  for (int i = 0; i < 50; ++i) {
    pusher->GetTransform().SetPosition(Vec3(-1.5f + 0.03f * static_cast<float>(i), 0.5f, 0));
    Steps(1);
  }
  EXPECT_GT(box->GetTransform().Position().x, 0.3f);
}

TEST_F(RestingTest, FieldsWrittenOnARestingBodyTakeEffectThroughTheSetters) {
  Ground();
  GameObject* box = Box("Box", Vec3(0, 0.5f, 0));
  auto* body = box->GetComponent<Rigidbody>();
  Seconds(3);
  ASSERT_TRUE(body->IsSleeping());
  body->SetUseGravity(false);
  body->SetVelocity(Vec3(0, 1, 0));
  Seconds(0.5f);
  EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-3f);
  // A resting kinematic body turned dynamic falls.
  GameObject* shelf = Box("Shelf", Vec3(5, 3, 0));
  auto* kinematic = shelf->GetComponent<Rigidbody>();
  kinematic->isKinematic = true;
  Seconds(0.5f);
  kinematic->SetKinematic(false);
  Seconds(0.5f);
  EXPECT_LT(shelf->GetTransform().Position().y, 2.5f);
}

// A body driven into a kinematic box (the dog into a parked car) is held at its side.
TEST_F(RestingTest, ABodyDrivenIntoAKinematicBoxStopsAtItsSide) {
  Ground();
  GameObject* car = engine.CreateObject("Car");
  car->GetTransform().SetPosition(Vec3(0, 0, 2));
  car->GetTransform().SetRotation(math::Euler(0, -90, 0));
  auto* shape = car->AddComponent<BoxCollider>();
  shape->center = Vec3(0, 0.8f, 0);
  shape->size = Vec3(1.6f, 1.6f, 3.5f);
  car->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* dog = engine.CreateObject("Dog");
  dog->GetTransform().SetPosition(Vec3(0, 0.02f, 0));
  auto* capsule = dog->AddComponent<CapsuleCollider>();
  capsule->center = Vec3(0, 0.3f, 0);
  capsule->radius = 0.3f;
  capsule->height = 1.15f;
  capsule->direction = 2;
  auto* body = dog->AddComponent<Rigidbody>();
  body->constraints = kFreezeRotation;
  Seconds(3);  // the car rests
  for (int i = 0; i < 100; ++i) {
    body->SetVelocity(Vec3(0, body->Velocity().y, 4));
    Steps(1);
  }
  // The car's side is at z 1.2; the capsule's front reaches 0.575 past the dog's place.
  EXPECT_LT(dog->GetTransform().Position().z + 0.575f, 1.2f + 0.05f);
  EXPECT_GT(dog->GetTransform().Position().y, -0.05f);
}

}  // namespace
}  // namespace pt::test
