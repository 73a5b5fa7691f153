#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using MeshColliderClone = PhysicsFixture;

// A copy of a ground mesh (made in code, so only its fields carry it over) has the same
// triangles and stops rays where the original does, shifted to where the copy stands.
TEST_F(MeshColliderClone, CopiedGroundKeepsItsShape) {
  LogCapture log;
  GameObject* ground = engine.CreateObject("Terrain");
  auto* mesh = ground->AddComponent<MeshCollider>();
  std::vector<float> heights(5 * 5);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = 0.25f * static_cast<float>(i % 7);
  mesh->SetHeightGrid(heights, 5, 5, 2.0f);

  GameObject* copy = engine.Instantiate(*ground);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<MeshCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->vertices, mesh->vertices);
  EXPECT_EQ(copied->triangles, mesh->triangles);
  copy->GetTransform().SetPosition(Vec3(100, 0, 0));
  Steps(1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  for (Vec3 at : {Vec3(1.3f, 0, 0.7f), Vec3(5.1f, 0, 6.4f), Vec3(7.5f, 0, 3.2f)}) {
    RaycastHit a, b;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 10, 0), Vec3(0, -1, 0), &a));
    ASSERT_TRUE(Physics::Raycast(at + Vec3(100, 10, 0), Vec3(0, -1, 0), &b));
    EXPECT_EQ(&a.collider->GetGameObject(), ground);
    EXPECT_EQ(&b.collider->GetGameObject(), copy);
    EXPECT_NEAR(a.point.y, b.point.y, 1e-4f);
  }
}

}  // namespace
}  // namespace pt::test
