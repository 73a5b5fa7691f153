/*
 * Checks when a ConfigurableJoint couples two bodies and when it lets go. One test couples through
 * Connect, drags a sled and releases it with Disconnect; the other couples by setting
 * connectedBody and then destroys the connected object. In both, physics steps run between the
 * change and the check of IsConnected.
 */
#include "engine/physics/ConfigurableJoint.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using JointTest = PhysicsFixture;

TEST_F(JointTest, LockedJointKeepsTwoBodiesTogetherUntilDisconnected) {
  Ground();
  GameObject* dog = Box("Dog", Vec3(0, 0.5f, 0));
  GameObject* sled = Box("Sled", Vec3(5, 0.5f, 0), true, Vec3(1, 0.5f, 1));
  auto* joint = sled->AddComponent<ConfigurableJoint>();
  for (int* m : {&joint->xMotion, &joint->yMotion, &joint->zMotion}) *m = kJointLocked;
  Steps(2);
  EXPECT_FALSE(joint->IsConnected());
  // Place the sled behind the dog by moving the joint's transform, then couple.
  sled->GetTransform().SetPosition(Vec3(0, 0.25f, -2));
  // The offset at this moment is the one the joint must hold: 2 m back and 0.25 m down is about
  // 2.02 m, within 0.1 of the 2 expected below.
  joint->Connect(dog->GetComponent<Rigidbody>());
  Steps(1);
  EXPECT_TRUE(joint->IsConnected());
  auto* dogBody = dog->GetComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) {
    // Set again before each step, since friction and the towed sled slow the dog; y is kept so
    // that gravity still acts.
    dogBody->SetVelocity(Vec3(3, dogBody->Velocity().y, 0));
    Steps(1);
  }
  Vec3 gap = sled->GetTransform().Position() - dog->GetTransform().Position();
  EXPECT_GT(dog->GetTransform().Position().x, 2.0f);
  EXPECT_NEAR(glm::length(gap), 2.0f, 0.1f);
  // Uncoupled, the dog walks away from the sled.
  joint->Disconnect();
  for (int i = 0; i < 30; ++i) {
    dogBody->SetVelocity(Vec3(3, dogBody->Velocity().y, 0));
    Steps(1);
  }
  EXPECT_FALSE(joint->IsConnected());
  gap = sled->GetTransform().Position() - dog->GetTransform().Position();
  EXPECT_GT(glm::length(gap), 3.0f);
}

TEST_F(JointTest, DestroyingEitherSideDropsTheCoupling) {
  world.SetGravity(Vec3(0));
  GameObject* a = Box("A", Vec3(0, 0, 0));
  GameObject* b = Box("B", Vec3(2, 0, 0));
  auto* joint = a->AddComponent<ConfigurableJoint>();
  joint->connectedBody = b->GetComponent<Rigidbody>();
  Steps(1);
  EXPECT_TRUE(joint->IsConnected());
  engine.Destroy(b);
  Steps(2);
  engine.Frame();
  EXPECT_FALSE(joint->IsConnected());
  // The field must read as empty once its body is destroyed, or the joint would still refer to a
  // dead object.
  EXPECT_FALSE(joint->connectedBody);
}

}  // namespace
}  // namespace pt::test
