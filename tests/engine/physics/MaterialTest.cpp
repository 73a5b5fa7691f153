/*
 * Checks physics materials from their arithmetic up to their effect in a running world. The first
 * two tests call PhysicMaterial directly, for combining values and for reading JSON. The ball test
 * then sets a material on a collider and watches the bounce. The sleeping test builds its own
 * engine for each setting instead of using the fixture, because the sleep time is read from a
 * settings file that must exist before the engine starts.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicMaterial.h"
#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using Combine = PhysicMaterialCombine;

TEST(PhysicMaterial, TwoMaterialsCombineByTheWinningWay) {
  struct Case {
    Combine a, b;
    float expected;  // for the values 0.2 and 0.8
  };
  // When the two sides differ, one way wins whichever side it is on: Maximum beats Minimum and
  // Multiply, and both of those beat Average. Average with Multiply thus gives 0.2 × 0.8 = 0.16
  // and not 0.5.
  for (const Case& c : {Case{Combine::Average, Combine::Average, 0.5f},
                        Case{Combine::Minimum, Combine::Average, 0.2f},
                        Case{Combine::Average, Combine::Multiply, 0.16f},
                        Case{Combine::Maximum, Combine::Minimum, 0.8f},
                        Case{Combine::Multiply, Combine::Maximum, 0.8f}})
    EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f)
        << static_cast<int>(c.a) << " " << static_cast<int>(c.b);
}

TEST(PhysicMaterial, ReadsFromDataAndRefusesWhatDoesNotFit) {
  PhysicMaterial m;
  std::string err;
  ASSERT_TRUE(PhysicMaterial::FromJson(
      Json::parse(R"({"bounciness": 0.8, "bounceCombine": "Maximum", "wallFriction": 0})"), m, err))
      << err;
  EXPECT_FLOAT_EQ(m.bounciness, 0.8f);
  EXPECT_EQ(m.bounceCombine, Combine::Maximum);
  EXPECT_FLOAT_EQ(m.dynamicFriction, 0.5f);  // unset fields keep their values
  // In turn: a value out of range, an unknown way to combine, an unknown key, a wrong type, and
  // JSON that is not an object.
  for (const char* bad : {R"({"bounciness": 2})", R"({"frictionCombine": "Sometimes"})",
                          R"({"stickiness": 1})", R"({"dynamicFriction": "high"})", "3"}) {
    PhysicMaterial before = m;
    EXPECT_FALSE(PhysicMaterial::FromJson(Json::parse(bad), m, err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
    EXPECT_EQ(m, before) << bad;  // nothing half-applied
  }
}

// A ball dropped on the ground: the default material (settings.json) does not bounce; a
// bouncy ball with "Maximum" bounces back up most of the way, whatever the ground says.
TEST_F(PhysicsFixture, BouncinessMakesABallBounce) {
  Ground();
  float peak[2] = {0, 0};
  for (int bouncy : {0, 1}) {
    GameObject* ball = Sphere("Ball", Vec3(0, 2.3f, 0), 0.3f, true);
    if (bouncy) {
      PhysicMaterial m;
      m.bounciness = 0.9f;
      m.bounceCombine = Combine::Maximum;
      ball->GetComponent<SphereCollider>()->material.Set(m);
    }
    // The ball's underside starts 2 m up; under Earth gravity that fall takes about 0.64 s, so the
    // peak is measured only after the first impact.
    Seconds(0.7f);  // landed
    for (int i = 0; i < 40; ++i) {
      Steps(1);
      peak[bouncy] = std::max(peak[bouncy], ball->GetTransform().Position().y);
    }
    engine.Destroy(ball);
    Steps(1);
  }
  // At rest the centre is at 0.3, so 0.4 allows almost no bounce. Keeping 0.9 of the speed returns
  // 0.81 of the 2 m drop, a centre height near 1.9 at best; 1.2 leaves room for losses.
  EXPECT_LT(peak[0], 0.4f);
  EXPECT_GT(peak[1], 1.2f);
}

// Bodies come to rest on box and mesh ground and fall asleep after the settings' "sleeping"
// "time" at rest (2 s in the game's file).
TEST(Sleeping, RestingBodiesFallAsleepAfterTheSetTime) {
  namespace fs = std::filesystem;
  for (float time : {2.0f, 0.5f}) {
    SCOPED_TRACE(time);
    const fs::path assets = TempFolder();
    Json settings =
        Json::parse(std::ifstream(fs::path(HeadlessConfig().assetsPath) / "settings.json"));
    // Only this value differs from the real settings, so everything else behaves as configured
    // there.
    settings["physics"]["sleeping"]["time"] = time;
    std::ofstream(assets / "settings.json") << settings.dump();
    EngineConfig config = HeadlessConfig();
    config.assetsPath = assets.string();
    Engine engine{config};
    GameObject* ground = engine.CreateObject("Mesh");
    ground->AddComponent<MeshCollider>()->SetHeightGrid(std::vector<float>(6 * 6, 0.0f), 6, 6,
                                                        2.0f);
    GameObject* slab = engine.CreateObject("Slab");
    // The slab's top is at y = 0 like the mesh, which spans 0 to 10 in x and z; the first two
    // bodies land on the mesh and the last two on the slab.
    slab->GetTransform().SetPosition(Vec3(-5, -0.5f, 5));
    slab->AddComponent<BoxCollider>()->size = Vec3(6, 1, 6);
    std::vector<Rigidbody*> bodies;
    for (const Vec3& at : {Vec3(4, 0.4f, 4), Vec3(7, 0.4f, 6), Vec3(-5, 0.4f, 5), Vec3(-4, 0.4f, 3)}) {
      GameObject* o = engine.CreateObject("Body");
      o->GetTransform().SetPosition(at);
      // Alternating shapes puts one box and one sphere on each kind of ground.
      if (bodies.size() % 2)
        o->AddComponent<SphereCollider>()->radius = 0.3f;
      else
        o->AddComponent<BoxCollider>()->size = Vec3(0.6f);
      bodies.push_back(o->AddComponent<Rigidbody>());
    }
    auto run = [&](float seconds) {
      const int steps = static_cast<int>(seconds / 0.02f);
      auto& world = engine.GetService<PhysicsWorld>();
      const int target = world.StepCount() + steps;
      while (world.StepCount() < target) engine.Frame();
    };
    run(0.3f);  // landed
    // For a time of 2 s the bodies are checked awake at about 1.3 s and asleep at about 2.9 s, on
    // either side of the limit even when landing is counted in.
    run(time * 0.5f);
    for (Rigidbody* b : bodies) EXPECT_FALSE(b->IsSleeping());
    run(time * 0.5f + 0.6f);
    for (Rigidbody* b : bodies) EXPECT_TRUE(b->IsSleeping()) << b->GetTransform().Position().x;
  }
}

}  // namespace
}  // namespace pt::test
