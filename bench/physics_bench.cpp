// Physics: a world of 300 dynamic boxes and capsules, 50 triggers and a ground stepped 600
// times through the engine (contacts and trigger events delivered to components), against the
// same world stepped with Bullet alone (the same events read from its manifolds). And ray
// casts in towns of 2,000 and 20,000 static boxes, through the engine's query against
// Bullet's own ray test.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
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
    ground->setUserIndex(kGroundTag);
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
      body->setUserIndex(kBodyTag);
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
      t->setUserIndex(kTriggerTag);
      world.addCollisionObject(t.get(), btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      statics.push_back(std::move(t));
    }
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }
  // The events a plain Bullet program would hand to its game objects after a step, counted as
  // the engine's Counter components count them: per touching pair, each side that listens (the
  // bodies and the trigger zones, not the ground) hears its touching points for a collision,
  // one event for a trigger, and one event when the pair stops touching.
  long CountEvents() {
    long n = 0;
    current.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      long points = 0;
      for (int k = 0; k < m->getNumContacts(); ++k)
        if (m->getContactPoint(k).getDistance() <= 0) ++points;
      if (points == 0) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      const int listeners = (a->getUserIndex() != kGroundTag) + (b->getUserIndex() != kGroundTag);
      const bool trigger = a->getUserIndex() == kTriggerTag || b->getUserIndex() == kTriggerTag;
      n += listeners * (trigger ? 1 : points);
      current.emplace(std::minmax(a, b), listeners);
    }
    for (const auto& [pair, listeners] : previous)
      if (!current.count(pair)) n += listeners;  // exits
    std::swap(previous, current);
    return n;
  }
  static constexpr int kGroundTag = 0, kBodyTag = 1, kTriggerTag = 2;
  using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
  std::map<Pair, int> previous, current;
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
        events += raw->CountEvents();
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["events"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(Physics_RawBullet)->Unit(benchmark::kMillisecond);

// The town for ray casts: a ground and 2,000 or 20,000 static boxes of random sizes on a 200 m
// square (the benchmark's argument); a query's cost must not grow with boxes it does not meet.
constexpr int kRays = 1000;
struct TownBox {
  Vec3 position, size;
};
std::vector<TownBox> Town(int count) {
  std::mt19937 rng(5);
  // The same space for any count: more boxes are smaller, so rays meet about as many.
  const float scale = std::sqrt(2000.0f / static_cast<float>(count));
  std::uniform_real_distribution<float> place(-100.0f, 100.0f), extent(0.5f * scale, 4.0f * scale);
  std::vector<TownBox> boxes;
  for (int i = 0; i < count; ++i) {
    Vec3 size(extent(rng), extent(rng) * 2, extent(rng));
    boxes.push_back({Vec3(place(rng), size.y * 0.5f, place(rng)), size});
  }
  return boxes;
}
// Rays as the game casts them: down from above (ground probes) and level (line of sight).
std::vector<std::pair<Vec3, Vec3>> Rays() {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> place(-100.0f, 100.0f), turn(-1.0f, 1.0f);
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < kRays; ++i) {
    Vec3 origin(place(rng), 1.0f, place(rng));
    if (i % 2 == 0)
      rays.emplace_back(origin + Vec3(0, 99, 0), Vec3(0, -1, 0));
    else
      rays.emplace_back(origin, glm::normalize(Vec3(turn(rng), 0, turn(rng)) + Vec3(1e-3f, 0, 0)));
  }
  return rays;
}

void Physics_RaycastEngine(benchmark::State& state) {
  pt::EngineConfig config;
  config.headless = true;
  pt::Engine engine(config);
  pt::GameObject* ground = engine.CreateObject("Ground");
  ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<pt::BoxCollider>()->size = Vec3(220, 1, 220);
  for (const TownBox& b : Town(static_cast<int>(state.range(0)))) {
    pt::GameObject* o = engine.CreateObject("House");
    o->GetTransform().SetPosition(b.position);
    o->AddComponent<pt::BoxCollider>()->size = b.size;
  }
  engine.Frame();
  const auto rays = Rays();
  long hits = 0;
  for (auto _ : state)
    for (const auto& [origin, direction] : rays) {
      pt::RaycastHit hit;
      if (pt::Physics::Raycast(origin, direction, &hit, 100.0f)) hits += hit.distance > 0;
    }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(Physics_RaycastEngine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void Physics_RaycastRawBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto add = [&](const Vec3& position, const Vec3& size) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  };
  add(Vec3(0, -0.5f, 0), Vec3(220, 1, 220));
  for (const TownBox& b : Town(static_cast<int>(state.range(0)))) add(b.position, b.size);
  world.updateAabbs();
  const auto rays = Rays();
  long hits = 0;
  for (auto _ : state)
    for (const auto& [origin, direction] : rays) {
      btVector3 from(origin.x, origin.y, origin.z);
      btVector3 to = from + btVector3(direction.x, direction.y, direction.z) * 100.0f;
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world.rayTest(from, to, cb);
      if (cb.hasHit()) hits += cb.m_closestHitFraction > 0;
    }
  for (auto& o : objects) world.removeCollisionObject(o.get());
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(Physics_RaycastRawBullet)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
