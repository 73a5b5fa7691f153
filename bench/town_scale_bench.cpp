// A town full of things: one headless frame of the shipped town (the dog standing at its spawn)
// with content added in code, a generated variant of the town that is never saved as a scene.
//
// Town_Scale/static:N   N extra static props (a box renderer and a box collider each) spread
//                       over the town's 220 m square.
// Town_Scale/dynamic:N  N balls (a sphere renderer, a sphere collider and a rigid body each)
//                       dropped over the town and left to settle for 1,800 frames (60 s).
// Town_ScaleRawBullet/dynamic:N
//                       the same balls dropped from the same points onto a flat ground in a
//                       bare Bullet world, settled as long, stepped as the engine steps a frame.
//
// The goals, as ratios in one run: static:16000 within 1.3x static:0, and dynamic:1600 within
// 1.5x (static:0 + RawBullet/dynamic:1600). The world of one size is built once and kept while
// the benchmark library asks for more iterations of it.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/state/PlayerPrefsKey.h"

namespace {

using pt::Vec3;

constexpr int kSettleFrames = 1800;
constexpr float kBallRadius = 0.25f;
constexpr float kHalfTown = 110;

// Where the balls start: scattered over the town, 4 to 14 m up, the same points every run.
std::vector<Vec3> BallStarts(int count) {
  std::mt19937 random(29);
  std::uniform_real_distribution<float> across(-kHalfTown, kHalfTown), up(4, 14);
  std::vector<Vec3> out;
  for (int i = 0; i < count; ++i) out.emplace_back(across(random), up(random), across(random));
  return out;
}

enum class Kind { Static, Dynamic };

struct ScaledTown {
  ScaledTown(Kind kind, int count) : kind(kind), count(count) {
    pt::Log::SetEcho(false);
    PlayerPrefsKey::ResetRunTimeFields();
    engine.Scenes().LoadSceneNow("Town");
    engine.Frame();
    if (kind == Kind::Static)
      AddProps();
    else
      AddBalls();
    engine.RunFrames(kind == Kind::Dynamic ? kSettleFrames : 60);
  }
  ~ScaledTown() {
    PlayerPrefsKey::ResetRunTimeFields();
    pt::Log::SetEcho(true);
  }

  void AddProps() {
    std::mt19937 random(16);
    std::uniform_real_distribution<float> across(-kHalfTown, kHalfTown), size(0.4f, 2.5f),
        turn(0, 360);
    pt::GameObject* root = engine.CreateObject("Props");
    for (int i = 0; i < count; ++i) {
      pt::GameObject* o = engine.CreateObject("Prop", &root->GetTransform());
      Vec3 s(size(random), size(random), size(random));
      o->GetTransform().SetPosition(Vec3(across(random), s.y * 0.5f, across(random)));
      o->GetTransform().SetEulerAngles(Vec3(0, turn(random), 0));
      o->GetTransform().SetLocalScale(s);
      o->AddComponent<pt::MeshRenderer>();
      o->AddComponent<pt::BoxCollider>();
    }
  }

  void AddBalls() {
    pt::GameObject* root = engine.CreateObject("Balls");
    for (const Vec3& p : BallStarts(count)) {
      pt::GameObject* o = engine.CreateObject("Ball", &root->GetTransform());
      o->GetTransform().SetPosition(p);
      o->GetTransform().SetLocalScale(Vec3(2 * kBallRadius));
      o->AddComponent<pt::MeshRenderer>()->SetPrimitive(pt::PrimitiveType::Sphere);
      o->AddComponent<pt::SphereCollider>();  // radius 0.5, scaled with the object
      balls.push_back(o->AddComponent<pt::Rigidbody>());
    }
  }

  int Awake() const {
    int n = 0;
    for (pt::Rigidbody* b : balls) n += b->IsSleeping() ? 0 : 1;
    return n;
  }

  Kind kind;
  int count;
  pt::Engine engine{[] {
    pt::EngineConfig c;
    c.headless = true;
    return c;
  }()};
  std::vector<pt::Rigidbody*> balls;
};

// One world at a time: the biggest holds tens of thousands of objects.
ScaledTown& TownFor(Kind kind, int count) {
  static std::unique_ptr<ScaledTown> kept;
  if (!kept || kept->kind != kind || kept->count != count) {
    kept.reset();
    kept = std::make_unique<ScaledTown>(kind, count);
  }
  return *kept;
}

void Report(benchmark::State& state, ScaledTown& town) {
  auto& physics = town.engine.GetService<pt::PhysicsWorld>();
  state.counters["colliders"] = physics.ColliderCount();
  state.counters["bodies"] = physics.BodyCount();
  state.counters["awake"] = town.Awake();
  state.counters["renderers"] =
      static_cast<double>(town.engine.GetService<pt::RenderSystem>().LiveRendererCount());
}

void Town_Scale_Static(benchmark::State& state) {
  ScaledTown& town = TownFor(Kind::Static, static_cast<int>(state.range(0)));
  for (auto _ : state) town.engine.Frame();
  Report(state, town);
}

void Town_Scale_Dynamic(benchmark::State& state) {
  ScaledTown& town = TownFor(Kind::Dynamic, static_cast<int>(state.range(0)));
  for (auto _ : state) town.engine.Frame();
  Report(state, town);
}

// The balls alone in Bullet: a flat ground, the engine's gravity, fixed step, damping and
// sleeping thresholds, stepped by one headless frame (1/30 s in 0.02 s steps) per iteration.
struct RawBalls {
  explicit RawBalls(int count) : count(count) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_splitImpulse = 1;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    btVector3 inertia;
    ballShape.calculateLocalInertia(1.0f, inertia);
    for (const Vec3& p : BallStarts(count)) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape, inertia);
      info.m_startWorldTransform =
          btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setSleepingThresholds(0.2f, 0.2f);
      body->setDamping(0, 0.05f);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    for (int i = 0; i < kSettleFrames; ++i) Frame();
  }
  ~RawBalls() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
  }
  void Frame() { world.stepSimulation(1.0f / 30, 3, 0.02f); }
  int Awake() const {
    int n = 0;
    for (const auto& b : bodies) n += b->isActive() ? 1 : 0;
    return n;
  }

  int count;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(2 * kHalfTown + 40, 1, 2 * kHalfTown + 40) * 0.5f};
  btSphereShape ballShape{kBallRadius};
  btCollisionObject ground;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void Town_ScaleRawBullet_Dynamic(benchmark::State& state) {
  static std::unique_ptr<RawBalls> kept;
  const int count = static_cast<int>(state.range(0));
  if (!kept || kept->count != count) {
    kept.reset();
    kept = std::make_unique<RawBalls>(count);
  }
  for (auto _ : state) kept->Frame();
  state.counters["bodies"] = count;
  state.counters["awake"] = kept->Awake();
}

// Named as "Town_Scale/static:N": the kind of content added is the argument's name.
const bool kRegistered = [] {
  auto add = [](const char* name, const char* kind, void (*run)(benchmark::State&),
                std::initializer_list<int> sizes) {
    auto* b = benchmark::RegisterBenchmark(name, run)->ArgName(kind)->Unit(benchmark::kMicrosecond);
    for (int n : sizes) b->Arg(n);
  };
  add("Town_Scale", "static", Town_Scale_Static, {0, 1000, 4000, 16000});
  add("Town_Scale", "dynamic", Town_Scale_Dynamic, {0, 200, 800, 1600});
  add("Town_ScaleRawBullet", "dynamic", Town_ScaleRawBullet_Dynamic, {0, 200, 800, 1600});
  return true;
}();

}  // namespace
