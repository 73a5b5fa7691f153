#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

class GroundDepth : public PhysicsFixture {
 protected:
  // A flat ground mesh 20 m square with its top at y = 0.
  GameObject* MeshGround() {
    GameObject* ground = engine.CreateObject("Ground");
    ground->AddComponent<MeshCollider>()->SetHeightGrid(std::vector<float>(11 * 11, 0.0f), 11, 11,
                                                        2.0f);
    ground->GetTransform().SetPosition(Vec3(-10, 0, -10));
    return ground;
  }
  // The dog's body: 12 kg, rotation frozen, a capsule along z touching the ground at its origin.
  CapsuleCollider* Dog(const Vec3& at, float raised = 0) {
    GameObject* dog = engine.CreateObject("Dog");
    dog->GetTransform().SetPosition(at);
    auto* body = dog->AddComponent<Rigidbody>();
    body->mass = 12;
    body->constraints = 112;
    auto* capsule = dog->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.15f;
    capsule->direction = 2;
    capsule->center = Vec3(0, 0.3f + raised, 0);
    return capsule;
  }
  LogCapture log;
};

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

// The jump's raised centre dropped back while the dog stands on the raised capsule, a box
// growing taller: the new shape never starts inside the ground; the body is lifted by the
// overlap in the same sync, before the next step or query sees it.
TEST_F(GroundDepth, ShapeChangeOnTheGroundLiftsTheBodyByTheOverlap) {
  struct Case {
    const char* name;
    bool mesh;
  };
  for (const Case& c : {Case{"mesh ground", true}, Case{"box ground", false}}) {
    GameObject* ground = c.mesh ? MeshGround() : Ground();
    CapsuleCollider* capsule = Dog(Vec3(0.3f, 0, 0.7f), 0.54f);
    Transform& dog = capsule->GetTransform();
    Seconds(1.0f);  // landed on the raised capsule: its origin 0.54 m under the ground
    ASSERT_NEAR(dog.Position().y, -0.54f, 0.05f) << c.name;
    capsule->center = Vec3(0, 0.3f, 0);
    world.Sync();
    EXPECT_NEAR(dog.Position().y, 0.0f, 0.03f) << c.name;
    Steps(5);
    EXPECT_NEAR(dog.Position().y, 0.0f, 0.03f) << c.name;

    // The same for a box of a dynamic body growing downwards.
    GameObject* crate = Box("Crate", Vec3(3, 0.5f, 3));
    Seconds(1.0f);
    auto* box = crate->GetComponent<BoxCollider>();
    box->size = Vec3(1, 3, 1);
    world.Sync();
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.5f, 0.03f) << c.name;
    engine.Destroy(&dog.GetGameObject());
    engine.Destroy(crate);
    engine.Destroy(ground);
    Steps(1);
  }
}

// Raising the centre under a low ceiling keeps the shape under it: the body goes down instead.
TEST_F(GroundDepth, ShapeRaisedUnderACeilingStaysBelowIt) {
  Ground();
  GameObject* ceiling = Box("Bench", Vec3(0, 1.1f, 0), false, Vec3(3, 0.2f, 3));
  CapsuleCollider* capsule = Dog(Vec3(0, 0, 0));
  Seconds(0.5f);
  capsule->center = Vec3(0, 0.84f, 0);
  world.Sync();
  // The capsule's top stays at the ceiling's underside (1.0).
  EXPECT_LE(capsule->GetBounds().Max().y, 1.0f + 0.03f);
  EXPECT_LT(capsule->GetTransform().Position().y, -0.1f);
  (void)ceiling;
}

// A fast fall onto a ground mesh: a continuous body never reaches more than a few centimetres
// into it at any step; a discrete one sinks deeper for a step before the contact pushes back.
TEST_F(GroundDepth, ContinuousBodiesStopAtTheGroundOnFastFalls) {
  MeshGround();
  float deepest[2] = {0, 0};
  for (int mode : {kDiscrete, kContinuous})
    for (float height : {1.5f, 1.6f, 1.7f, 1.8f}) {  // landing at every phase of a step
      CapsuleCollider* capsule = Dog(Vec3(1, height, 1));
      auto* body = capsule->GetGameObject().GetComponent<Rigidbody>();
      body->collisionDetectionMode = mode;
      body->SetVelocity(Vec3(3, -12, 0));
      for (int i = 0; i < 20; ++i) {
        Steps(1);
        deepest[mode] = std::max(deepest[mode], -capsule->GetBounds().Min().y);
      }
      engine.Destroy(&capsule->GetGameObject());
      Steps(1);
    }
  EXPECT_LT(deepest[kContinuous], 0.04f);
  EXPECT_GT(deepest[kDiscrete], 0.1f);
}

// Turned in place by code beside a wall, the dog's long capsule swings 0.275 m into it; a
// continuous body is out again after the step (the town's edge walls held the dog's centre
// back only once its capsule was 0.6 m in), and a discrete one is left to the solver.
TEST_F(GroundDepth, AContinuousBodyTurnedIntoAWallIsOutAfterTheStep) {
  Ground();
  float reach[2] = {0, 0};
  for (int mode : {kDiscrete, kContinuous}) {
    GameObject* wall = Box("Wall", Vec3(1.3f, 2.5f, 0), false, Vec3(2, 5, 10));
    CapsuleCollider* capsule = Dog(Vec3(0, 0, 0));
    auto* body = capsule->GetGameObject().GetComponent<Rigidbody>();
    body->collisionDetectionMode = mode;
    Steps(20);
    capsule->GetTransform().SetRotation(math::Euler(0, 90, 0));  // to face the wall
    world.Step(0.02f);
    reach[mode] = capsule->GetBounds().Max().x - 0.3f;  // how far into the wall
    engine.Destroy(&capsule->GetGameObject());
    engine.Destroy(wall);
    Steps(1);
  }
  EXPECT_LT(reach[kContinuous], 0.03f);
  EXPECT_GT(reach[kDiscrete], 0.1f);
}

// The second line: a body of a layer kept above the ground ("Player" in settings.json) found
// under a ground mesh is put back on top with a warning; others are left where they are, and a
// ground mesh seen from its front (a roof above) is not ground the body is under.
TEST_F(GroundDepth, PlayerBodyUnderAGroundMeshIsPutBackOnTop) {
  MeshGround();
  GameObject* roof = engine.CreateObject("Roof");
  roof->GetTransform().SetPosition(Vec3(-10, 3, 30));
  roof->GetTransform().SetRotation(math::Euler(Vec3(180, 0, 0)));  // faces down
  roof->AddComponent<MeshCollider>()->SetHeightGrid(std::vector<float>(11 * 11, 0.0f), 11, 11,
                                                    2.0f);
  struct Case {
    const char* layer;
    Vec3 at;
    float expectY;
    bool warned;
  };
  for (const Case& c : {Case{"Player", Vec3(2, -1.5f, 2), 0.0f, true},
                        Case{"Default", Vec3(2, -1.5f, 2), -1.5f, false},
                        Case{"Player", Vec3(-5, 2.2f, 25), 2.2f, false}}) {
    log.Clear();
    CapsuleCollider* capsule = Dog(c.at);
    GameObject& dog = capsule->GetGameObject();
    dog.SetLayer(LayerMask::NameToLayer(c.layer));
    dog.GetComponent<Rigidbody>()->useGravity = false;
    Steps(3);
    EXPECT_NEAR(dog.GetTransform().Position().y, c.expectY, 0.05f) << c.layer << " " << c.at.z;
    EXPECT_EQ(log.Contains("was under the ground"), c.warned) << c.layer << " " << c.at.z;
    engine.Destroy(&dog);
    Steps(1);
  }
}

}  // namespace
}  // namespace pt::test
