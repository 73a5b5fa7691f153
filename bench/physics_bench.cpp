// Physics: a world of 300 dynamic boxes and capsules, 50 triggers and a ground stepped 600
// times through the engine (contacts and trigger events delivered to components), against the
// same world stepped with Bullet alone (contacts read from its manifolds).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using pt::Vec3;

constexpr int kBodies = 300;
constexpr int kTriggers = 50;
constexpr int kSteps = 600;
constexpr float kStep = 0.02f;

// Where everything starts: bodies in a loose 10 x 10 x 3 lattice above the ground (neighbours
// close enough to knock into each other on landing), triggers in a 10 x 5 grid on the ground.
Vec3 BodyStart(int i) {
  const int x = i % 10, z = (i / 10) % 10, layer = i / 100;
  return Vec3(x * 1.6f - 8.0f + 0.3f * layer, 1.0f + layer * 2.5f + 0.1f * (x % 3),
              z * 1.6f - 8.0f + 0.2f * layer);
}
Vec3 TriggerAt(int i) {
  return Vec3((i % 10) * 1.8f - 9.0f, 0.5f, (i / 10) * 3.6f - 8.0f);
}
constexpr float kTriggerRadius = 1.0f;
const Vec3 kGroundSize(60, 1, 60);
const Vec3 kBoxSize(0.8f, 0.8f, 0.8f);
constexpr float kCapsuleRadius = 0.35f, kCapsuleHeight = 1.4f;  // caps included

// Counts every hook, as game components do something with each.
class Counter : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<Counter>&) {}
  void OnTriggerEnter(pt::Collider&) override { ++triggers; }
  void OnTriggerStay(pt::Collider&) override { ++triggers; }
  void OnTriggerExit(pt::Collider&) override { ++triggers; }
  void OnCollisionEnter(const pt::Collision& c) override { contacts += c.ContactCount(); }
  void OnCollisionStay(const pt::Collision& c) override { contacts += c.ContactCount(); }
  void OnCollisionExit(const pt::Collision&) override { ++contacts; }
  long triggers = 0, contacts = 0;
};
PT_REGISTER_COMPONENT(Counter);

void BuildEngineWorld(pt::Engine& engine, std::vector<Counter*>& counters) {
  pt::GameObject* ground = engine.CreateObject("Ground");
  ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<pt::BoxCollider>()->size = kGroundSize;
  for (int i = 0; i < kBodies; ++i) {
    pt::GameObject* o = engine.CreateObject("Body");
    o->GetTransform().SetPosition(BodyStart(i));
    if (i % 2 == 0) {
      o->AddComponent<pt::BoxCollider>()->size = kBoxSize;
    } else {
      auto* c = o->AddComponent<pt::CapsuleCollider>();
      c->radius = kCapsuleRadius;
      c->height = kCapsuleHeight;
    }
    o->AddComponent<pt::Rigidbody>();
    counters.push_back(o->AddComponent<Counter>());
  }
  for (int i = 0; i < kTriggers; ++i) {
    pt::GameObject* o = engine.CreateObject("Zone");
    o->GetTransform().SetPosition(TriggerAt(i));
    auto* s = o->AddComponent<pt::SphereCollider>();
    s->radius = kTriggerRadius;
    s->isTrigger = true;
    counters.push_back(o->AddComponent<Counter>());
  }
}

void Physics_Engine(benchmark::State& state) {
  long events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      pt::EngineConfig config;
      config.headless = true;
      pt::Engine engine(config);
      std::vector<Counter*> counters;
      BuildEngineWorld(engine, counters);
      pt::PhysicsWorld& world = engine.GetService<pt::PhysicsWorld>();
      state.ResumeTiming();
      while (world.StepCount() < kSteps) engine.Frame();
      state.PauseTiming();
      for (Counter* c : counters) events += c->triggers + c->contacts;
    }
    state.ResumeTiming();
  }
  state.counters["events"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(Physics_Engine)->Unit(benchmark::kMillisecond);

// The same world with Bullet's own objects and filters. Sleeping thresholds and activation
// states are the engine's, so that both simulate the same motion and only the layer differs.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(kGroundSize.x, kGroundSize.y, kGroundSize.z) * 0.5f};
  btBoxShape boxShape{btVector3(kBoxSize.x, kBoxSize.y, kBoxSize.z) * 0.5f};
  btCapsuleShape capsuleShape{kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius};
  btSphereShape triggerShape{kTriggerRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> statics;

  RawWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_splitImpulse = 1;
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    ground->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(ground));
    for (int i = 0; i < kBodies; ++i) {
      btCollisionShape* shape = i % 2 == 0 ? static_cast<btCollisionShape*>(&boxShape)
                                           : static_cast<btCollisionShape*>(&capsuleShape);
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
      const Vec3 p = BodyStart(i);
      info.m_startWorldTransform =
          btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setSleepingThresholds(0.2f, 0.2f);
      body->setDamping(0, 0.05f);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    for (int i = 0; i < kTriggers; ++i) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(&triggerShape);
      const Vec3 p = TriggerAt(i);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      t->forceActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(t.get(), btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      statics.push_back(std::move(t));
    }
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }
  // Touching points after a step, as a plain Bullet program would read its contacts.
  long CountContacts() {
    long n = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int k = 0; k < m->getNumContacts(); ++k)
        if (m->getContactPoint(k).getDistance() <= 0) ++n;
    }
    return n;
  }
};

void Physics_RawBullet(benchmark::State& state) {
  long events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto raw = std::make_unique<RawWorld>();
      state.ResumeTiming();
      for (int i = 0; i < kSteps; ++i) {
        raw->world.stepSimulation(kStep, 0);
        events += raw->CountContacts();
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["events"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(Physics_RawBullet)->Unit(benchmark::kMillisecond);

}  // namespace
