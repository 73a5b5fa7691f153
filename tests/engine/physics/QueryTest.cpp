/*
 * Checks the static Physics queries (rays, ray batches, sphere casts, overlaps) against small
 * worlds whose distances can be worked out by hand. Many tests query straight after placing,
 * moving or disabling objects, with no step in between, so they also rely on queries seeing such
 * changes at once. Boxes are 1 m cubes unless a size is given, which puts their faces 0.5 m from
 * their centres. The last two tests cover bad input and ground meshes.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, RayHitsTheNearestColliderAndHonoursTheMask) {
  GameObject* nearBox = Box("Near", Vec3(5, 0, 0), false);
  GameObject* farBox = Box("Far", Vec3(10, 0, 0), true);
  nearBox->SetLayer(LayerMask::NameToLayer("Car"));
  RaycastHit hit;
  // The direction has length 2, yet the distance must come back in world units: the near face is
  // at 5 - 0.5 = 4.5, not 2.25 lengths of the direction.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(2, 0, 0), &hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), nearBox);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(hit.GetRigidbody(), nullptr);

  // Inverting the mask keeps every layer but Car, so the ray passes through the near box.
  const uint32_t notCars = ~LayerMask::GetMask("Car");
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), &hit, 100, notCars));
  EXPECT_EQ(&hit.collider->GetGameObject(), farBox);
  EXPECT_EQ(hit.GetRigidbody(), farBox->GetComponent<Rigidbody>());
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), &hit, 4.0f));  // too short
  EXPECT_FALSE(
      Physics::Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), &hit, 100, LayerMask::GetMask("Water")));

  // Hits are expected from near to far, the far box's face being at 10 - 0.5 = 9.5.
  auto all = Physics::RaycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0].collider->GetGameObject(), nearBox);
  EXPECT_EQ(&all[1].collider->GetGameObject(), farBox);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(QueryTest, TriggerInteractionDecidesWhetherTriggersBlockRays) {
  GameObject* zone = Box("Zone", Vec3(3, 0, 0), false);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Box("Wall", Vec3(6, 0, 0), false);
  struct Case {
    QueryTriggerInteraction mode;
    // For Collide and Ignore the global flag is set to the opposite, which proves that an explicit
    // mode overrides it; only UseGlobal follows the flag.
    bool globalHits;
    const char* expected;
  } cases[] = {
      {QueryTriggerInteraction::Collide, false, "Zone"},
      {QueryTriggerInteraction::Ignore, true, "Wall"},
      {QueryTriggerInteraction::UseGlobal, true, "Zone"},
      {QueryTriggerInteraction::UseGlobal, false, "Wall"},
  };
  for (const Case& c : cases) {
    world.queriesHitTriggers = c.globalHits;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), &hit, 100, kAllLayers, c.mode));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected)
        << static_cast<int>(c.mode) << " global " << c.globalHits;
  }
}

// A batch gives each ray what Raycast gives it, against the world with every change made in
// code applied (here a box moved just before).
TEST_F(QueryTest, RaycastBatchAnswersEachRayAsRaycastDoes) {
  Box("Wall", Vec3(6, 0, 0), false);
  GameObject* moved = Box("Moved", Vec3(0, 0, 40), false);
  moved->GetTransform().SetPosition(Vec3(0, 0, 5));
  // In turn: a hit on the wall's face at 5.5, a ray pointing away, one that ends at 2 before the
  // wall, one without a direction, and a hit on the moved box.
  const std::vector<Physics::RayQuery> rays = {{Vec3(0), Vec3(1, 0, 0), 100},
                                               {Vec3(0), Vec3(-1, 0, 0), 100},
                                               {Vec3(0), Vec3(1, 0, 0), 2},
                                               {Vec3(0), Vec3(0), 100},
                                               {Vec3(0), Vec3(0, 0, 1), 100}};
  std::vector<RaycastHit> hits;
  std::vector<uint8_t> found;
  Physics::RaycastBatch(rays, hits, found, kAllLayers, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(found.size(), rays.size());
  for (size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE(i);
    RaycastHit one;
    const bool hit = Physics::Raycast(rays[i].origin, rays[i].direction, &one, rays[i].maxDistance,
                                      kAllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(found[i] != 0, hit);
    // For a miss only the found flag counts; the hit record at that index is not compared.
    if (!hit) continue;
    EXPECT_EQ(hits[i].collider, one.collider);
    EXPECT_FLOAT_EQ(hits[i].distance, one.distance);
  }
  EXPECT_EQ(found, (std::vector<uint8_t>{1, 0, 0, 0, 1}));
  EXPECT_EQ(hits[4].collider->GetGameObject().Name(), "Moved");
}

TEST_F(QueryTest, CapsuleOverlapAsAGroundCheck) {
  GameObject* ground = Ground();
  ground->SetLayer(LayerMask::NameToLayer("Ground"));
  const uint32_t groundMask = LayerMask::GetMask("Ground");
  const float radius = 0.3f;
  // The argument is the centre of the capsule's lower sphere, not its lowest point. With radius
  // 0.3 and the ground's top at 0, a height of 0.25 overlaps by 0.05 and 0.35 leaves a gap of
  // 0.05.
  auto grounded = [&](float feet) {
    return Physics::CheckCapsule(Vec3(0, feet, 0), Vec3(0, feet + 1, 0), radius, groundMask);
  };
  EXPECT_TRUE(grounded(0.25f));   // the bottom sphere dips into the ground
  EXPECT_FALSE(grounded(0.35f));  // hovering above it
  EXPECT_FALSE(Physics::CheckCapsule(Vec3(0, 0.25f, 0), Vec3(0, 1.25f, 0), radius,
                                     LayerMask::GetMask("Water")));
  auto found = Physics::OverlapCapsule(Vec3(0, 0.25f, 0), Vec3(0, 1.25f, 0), radius);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->GetGameObject(), ground);
}

TEST_F(QueryTest, OverlapsListCollidersInCreationOrderAndSkipDisabledOnes) {
  GameObject* a = Sphere("A", Vec3(1, 0, 0), 0.5f, true);
  Box("B", Vec3(-1, 0, 0), false);
  GameObject* c = Box("C", Vec3(0, 1, 0), false);
  Box("Far", Vec3(10, 0, 0), false);
  auto names = [](const std::vector<Collider*>& list) {
    std::vector<std::string> out;
    for (Collider* col : list) out.push_back(col->GetGameObject().Name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.0f)),
            (std::vector<std::string>{"A", "B", "C"}));
  // The second argument is half the box's size: 0.9 reaches past the nearest points of A, B and C
  // at 0.5, whereas a full size of 0.9 would end at 0.45 and find none.
  EXPECT_EQ(names(Physics::OverlapBox(Vec3(0), Vec3(0.9f))),
            (std::vector<std::string>{"A", "B", "C"}));
  // Two ways to drop out of queries: switching off just the collider, or deactivating the whole
  // object. Both must work without a step.
  c->GetComponent<BoxCollider>()->SetEnabled(false);
  a->SetActive(false);
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.0f)), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(Physics::CheckSphere(Vec3(0), 1.0f));
  EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 5, 0), 1.0f));
}

TEST_F(QueryTest, SphereCastFindsWhatARayWouldMiss) {
  // The post spans y from 0.7 to 0.9, so the ray along y = 0 passes under it while a sphere of
  // radius 0.75 catches its lower edge. Contact comes when the sphere's centre is near x = 4.63,
  // inside the bounds checked below.
  Box("Post", Vec3(5, 0.8f, 0), false, Vec3(0.2f));
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), &hit));
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.75f, Vec3(1, 0, 0), &hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Post");
  EXPECT_GT(hit.distance, 3.5f);
  EXPECT_LT(hit.distance, 5.0f);
}

TEST_F(QueryTest, MisuseGivesNoHitsAndNoCrash) {
  // Stands right in the path of the rays below, so that a miss can only be due to the bad
  // argument.
  Box("Box", Vec3(2, 0, 0), false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), &hit));
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(NAN, 0, 0), &hit));
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), &hit, -1));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), -1).empty());
  // An endless ray still hits.
  EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), &hit));
  // A mesh naming vertices it lacks keeps its good triangles and says so once.
  LogCapture log;
  GameObject* floor = engine.CreateObject("Floor");
  floor->GetTransform().SetPosition(Vec3(20, 0, 0));
  // Vertex 7 does not exist, so the second triangle is dropped; the first faces up and is the one
  // the downward ray must hit.
  floor->AddComponent<MeshCollider>()->SetMesh({Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)},
                                               {0, 1, 2, 0, 1, 7});
  GameObject* broken = engine.CreateObject("Broken");
  // With a single vertex no triangle is usable, so this mesh adds an error but nothing to hit.
  broken->AddComponent<MeshCollider>()->SetMesh({Vec3(0, 0, 0)}, {0, 1, 2});
  Steps(5);
  EXPECT_TRUE(Physics::Raycast(Vec3(20.2f, 1, 0.2f), Vec3(0, -1, 0), &hit));
  EXPECT_EQ(log.Errors().size(), 2u);  // one for each mesh, not one every step
}

TEST_F(QueryTest, GroundMeshIsSeamlessForRaysAndRollingBalls) {
  GameObject* ground = engine.CreateObject("Terrain");
  ground->GetTransform().SetPosition(Vec3(-10, 0, -10));
  auto* mesh = ground->AddComponent<MeshCollider>();
  // 21 samples 1 m apart make a 20 m square, which the object's position centres on the origin.
  mesh->SetHeightGrid(std::vector<float>(21 * 21, 0.0f), 21, 21, 1.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.5f, 5, 0.5f), Vec3(0, -1, 0), &hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // Seen from below the single-sided ground is not there.
  EXPECT_FALSE(Physics::Raycast(Vec3(0.5f, -5, 0.5f), Vec3(0, 1, 0), &hit));
  // A box sliding across many triangle seams keeps going straight and level.
  GameObject* box = Box("Sled", Vec3(-8, 0.5f, 0.3f));
  auto* body = box->GetComponent<Rigidbody>();
  // With rotation frozen the box cannot tip, so a change in height would come from catching on a
  // seam.
  body->constraints = kFreezeRotation;
  Steps(5);
  body->SetVelocity(Vec3(6, 0, 0));
  // Both start beyond any height the box can have, so the first sample replaces them.
  float lowestY = 10, highestY = -10;
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    lowestY = std::min(lowestY, box->GetTransform().Position().y);
    highestY = std::max(highestY, box->GetTransform().Position().y);
  }
  // From x = -8 the box has to cross at least four 1 m cells; 40 steps at an undiminished 6 m/s
  // would be 4.8 m, so some slowing by friction is allowed.
  EXPECT_GT(box->GetTransform().Position().x, -4.0f);
  EXPECT_NEAR(box->GetTransform().Position().z, 0.3f, 0.01f);
  EXPECT_LT(highestY - lowestY, 0.05f);
}

}  // namespace
}  // namespace pt::test
