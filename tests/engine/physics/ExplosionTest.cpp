/*
 * Checks the impulse an explosion gives to dynamic and kinematic boxes. Gravity is switched off,
 * so any speed read in the step after the blast comes from the blast alone. The first test
 * measures direction and falloff at four distances; the second adds an upwards modifier and a
 * kinematic body.
 */
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using ExplosionTest = PhysicsFixture;

TEST_F(ExplosionTest, PushesAwayWithFalloffAndOnlyInsideTheRadius) {
  world.SetGravity(Vec3(0));
  struct Placed {
    Vec3 position;
    Rigidbody* body;
  };
  std::vector<Placed> placed;
  // Distances from the blast to the nearest face: 0.5, 2.5, 4.5 and 9.5 with radius 5.
  for (Vec3 p : {Vec3(1, 0, 0), Vec3(0, 0, -3), Vec3(-5, 0, 0), Vec3(0, 0, 10)})
    placed.push_back({p, Box("Crate", p)->GetComponent<Rigidbody>()});
  for (auto& p : placed) p.body->AddExplosionForce(10.0f, Vec3(0), 5.0f, 0, ForceMode::Impulse);
  Steps(1);
  std::vector<float> speeds;
  for (auto& p : placed) {
    Vec3 v = p.body->Velocity();
    speeds.push_back(glm::length(v));
    // The crate beyond the radius stays at rest, and normalizing its zero velocity would give NaN.
    if (speeds.back() > 0) {
      EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(p.position)), 0.99f);
    }
  }
  // Impulse × (1 − distance / radius) on 1 kg bodies.
  EXPECT_NEAR(speeds[0], 10.0f * (1 - 0.5f / 5), 0.05f);
  EXPECT_NEAR(speeds[1], 10.0f * (1 - 2.5f / 5), 0.05f);
  EXPECT_NEAR(speeds[2], 10.0f * (1 - 4.5f / 5), 0.05f);
  EXPECT_EQ(speeds[3], 0.0f);
}

TEST_F(ExplosionTest, UpwardsModifierLiftsAndKinematicBodiesStay) {
  world.SetGravity(Vec3(0));
  auto* side = Box("Side", Vec3(3, 0, 0))->GetComponent<Rigidbody>();
  auto* fixed = Box("Fixed", Vec3(-3, 0, 0))->GetComponent<Rigidbody>();
  fixed->isKinematic = true;
  Steps(1);
  // The box is level with the blast, so its upward speed can come only from the modifier of 2.
  side->AddExplosionForce(5.0f, Vec3(0), 10.0f, 2.0f, ForceMode::Impulse);
  fixed->AddExplosionForce(5.0f, Vec3(0), 10.0f, 2.0f, ForceMode::Impulse);
  Steps(1);
  EXPECT_GT(side->Velocity().y, 0.5f);
  EXPECT_GT(side->Velocity().x, 0.5f);
  EXPECT_EQ(fixed->Velocity(), Vec3(0));
  EXPECT_NEAR(fixed->GetTransform().Position().x, -3.0f, 1e-6f);
}

}  // namespace
}  // namespace pt::test
