#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using ControllerTest = PhysicsFixture;

TEST_F(ControllerTest, FallsToTheFloorAndSlidesAlongAWall) {
  Ground();
  Box("Wall", Vec3(0, 1, 3), false, Vec3(20, 2, 1));  // its face at z = 2.5
  GameObject* walker = engine.CreateObject("Walker");
  walker->GetTransform().SetPosition(Vec3(0, 2, 0));
  auto* controller = walker->AddComponent<CharacterController>();
  controller->center = Vec3(0, 1, 0);
  controller->radius = 0.5f;
  controller->height = 2.0f;
  // Falls at a constant speed until it stands on the floor.
  int flags = 0;
  for (int i = 0; i < 30; ++i) flags = controller->Move(Vec3(0, -0.2f, 0));
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_TRUE(flags & kCollidedBelow);
  EXPECT_NEAR(walker->GetTransform().Position().y, 0.0f, 0.06f);
  // Pushed diagonally into the wall it slides sideways and stops at the wall's face.
  for (int i = 0; i < 20; ++i) flags = controller->Move(Vec3(0.2f, -0.05f, 0.2f));
  Vec3 p = walker->GetTransform().Position();
  EXPECT_NEAR(p.z, 2.0f, 0.06f);
  EXPECT_GT(p.x, 3.0f);
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_GE(p.y, -0.01f);
}

TEST_F(ControllerTest, TriggersSeeTheController) {
  GameObject* zone = Box("Zone", Vec3(0, 0, 5), false, Vec3(4, 4, 2));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* walker = engine.CreateObject("Walker");
  auto* controller = walker->AddComponent<CharacterController>();
  Steps(1);
  controller->Move(Vec3(0, 0, 5));  // triggers never block the move
  EXPECT_NEAR(walker->GetTransform().Position().z, 5.0f, 1e-4f);
  Steps(1);
  ASSERT_FALSE(zoneLog->entries.empty());
  EXPECT_EQ(zoneLog->entries.front().what, "TriggerEnter:Walker");
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
}

}  // namespace
}  // namespace pt::test
