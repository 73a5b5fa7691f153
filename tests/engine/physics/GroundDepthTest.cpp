#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using GroundDepth = PhysicsFixture;

// A jumping dog raises its capsule and lowers it again on landing; lowered while it stands on
// the ground, the capsule starts deep in the ground mesh (past its own radius). It must come
// back out on top, never sink through the ground.
TEST_F(GroundDepth, CapsuleLoweredDeepIntoTheGroundComesBackOnTop) {
  struct Case {
    float drop;  // how far the capsule's centre is lowered while it rests on the ground
  };
  for (const Case& c : {Case{0.2f}, Case{0.54f}, Case{0.58f}}) {
    GameObject* ground = engine.CreateObject("Ground");
    std::vector<float> heights(11 * 11, 0.0f);
    ground->AddComponent<MeshCollider>()->SetHeightGrid(heights, 11, 11, 2.0f);
    ground->GetTransform().SetPosition(Vec3(-10, 0, -10));

    GameObject* dog = engine.CreateObject("Dog");
    dog->GetTransform().SetPosition(Vec3(0.3f, 0, 0.7f));
    auto* body = dog->AddComponent<Rigidbody>();
    body->mass = 12;
    body->constraints = 112;  // rotation frozen
    auto* capsule = dog->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.15f;
    capsule->direction = 2;
    capsule->center = Vec3(0, 0.3f + c.drop, 0);
    Seconds(1.0f);  // settles on the raised capsule, its origin below the ground
    capsule->center = Vec3(0, 0.3f, 0);
    Seconds(1.0f);
    EXPECT_NEAR(dog->GetTransform().Position().y, 0.0f, 0.05f) << "lowered by " << c.drop;
    engine.Destroy(dog);
    engine.Destroy(ground);
    Steps(1);
  }
}

}  // namespace
}  // namespace pt::test
