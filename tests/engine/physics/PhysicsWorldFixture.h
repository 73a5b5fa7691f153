/*
 * Shared base for the physics tests: a headless engine per test, helpers that place simple
 * colliders, and a component that records contact callbacks. A test builds its objects, advances
 * the world with Steps or Seconds, then reads transforms, bodies or a ContactLog. Time is counted
 * in physics steps of 0.02 s and not in frames, so results do not depend on how many steps a frame
 * runs.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// Writes every contact and trigger hook it receives as "kind:Other" lines, with the step.
class ContactLog : public Component {
 public:
  static void Reflect(TypeBuilder<ContactLog>&) {}
  struct Entry {
    std::string what;
    int step;
  };
  std::vector<Entry> entries;
  // Filled only on enter, so its indices do not match those of entries, which also holds stays,
  // exits and triggers.
  std::vector<Collision> collisions;  // records of collision enters
  Vec3 lastStay{0};                   // relative velocity of the last collision stay
  PhysicsWorld* world = nullptr;

  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", *c.collider);
    collisions.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override {
    Add("CollisionStay", *c.collider);
    lastStay = c.relativeVelocity;
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

  // Matches by prefix: "TriggerEnter" counts enters from every object, while "TriggerEnter:Walker"
  // narrows them to names that begin with Walker.
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : entries)
      if (e.what.rfind(what, 0) == 0) ++n;
    return n;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.what);
    return out;
  }

 private:
  void Add(const std::string& kind, Collider& other) {
    int step = GetEngine().GetService<PhysicsWorld>().StepCount();
    entries.push_back({kind + ":" + other.GetGameObject().Name(), step});
  }
};

// A headless engine with helpers to build small worlds.
class PhysicsFixture : public ::testing::Test {
 protected:
  Engine engine{HeadlessConfig()};
  // Must stay declared after engine, since members are initialized in that order and this one is
  // taken from it.
  PhysicsWorld& world = engine.GetService<PhysicsWorld>();

  GameObject* Ground(const Vec3& size = Vec3(20, 1, 20), float top = 0) {
    GameObject* g = engine.CreateObject("Ground");
    // The position is the box's centre, so it goes half a height below the wanted top: y = -0.5
    // for the default size. Without a Rigidbody the ground stays put.
    g->GetTransform().SetPosition(Vec3(0, top - size.y * 0.5f, 0));
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  GameObject* Box(const std::string& name, const Vec3& pos, bool body = true,
                  const Vec3& size = Vec3(1)) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    if (body) o->AddComponent<Rigidbody>();
    return o;
  }
  GameObject* Sphere(const std::string& name, const Vec3& pos, float radius, bool body,
                     bool trigger = false) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(pos);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    if (body) o->AddComponent<Rigidbody>();
    return o;
  }
  // Runs frames until `steps` more physics steps have happened.
  void Steps(int steps) {
    const int target = world.StepCount() + steps;
    while (world.StepCount() < target) engine.Frame();
  }
  // Adding 0.5 rounds to the nearest step; plain truncation could lose one when the division lands
  // just under a whole number.
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
};

}  // namespace pt::test
