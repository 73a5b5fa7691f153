#pragma once
// The Bullet world behind PhysicsWorld and the helpers its parts share. Private to the physics
// module.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace pt::physics {

// Ray and sweep lengths are capped: Bullet's tree walks lose precision on astronomic segments.
constexpr float kMaxQueryDistance = 100000.0f;

inline const Proxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

inline bool FiniteVec(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A capsule shape and pose whose end-sphere centres are p0 and p1.
std::unique_ptr<btCapsuleShape> CapsuleBetween(const Vec3& p0, const Vec3& p1, float radius,
                                               btTransform& pose);

// Bullet's hook for new contact points: ground meshes fix their seams and keep bodies on top.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                  const btCollisionObjectWrapper* w1, int partId1, int index1);

// Decides which pairs the broadphase keeps. Only lasting facts are checked here (layers, the
// same body, two unmoving colliders), because a refused pair is not asked again until it
// separates; whether a pair reports events is decided per step.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Proxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    if (!a->body && !b->body && !a->controller && !b->controller) return false;
    if ((a->parts && a->parts->empty()) || (b->parts && b->parts->empty())) return false;
    return world_.LayersCollide(a->layer, b->layer);
  }

 private:
  const PhysicsWorld& world_;
};

class Bullet {
 public:
  explicit Bullet(const PhysicsWorld& w) : filter(w) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getSolverInfo().m_splitImpulse = 1;
    // Only awake objects get their bounds refreshed each step. Resting statics are kept asleep
    // and every pose or shape change made from our side refreshes that object's bounds itself,
    // so a town of thousands of props costs nothing while they stand still.
    world.setForceUpdateAllAabbs(false);
    // The broadphase re-balances its tree of resting objects each step after anything came to
    // rest, by default 1 % of that tree a step: 160 re-insertions a step in a town of 16,000
    // props, which cost more than the rest of the step. One a step keeps it tidy enough (the
    // tree is built by good insertions in the first place).
    broadphase.m_fupdates = 0;
  }
  // Colliders' own objects (static props, triggers, controllers) live in the broadphase only,
  // outside the world's list of objects: Bullet walks that list several times a step (bounds,
  // kinematic state, islands) and these need none of it, their bounds being refreshed by the
  // physics world whenever they move. Contacts, pairs and queries find them through the
  // broadphase as usual.
  void AddLoose(btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                 btBroadphaseProxy::DefaultFilter,
                                                 btBroadphaseProxy::AllFilter, &dispatcher));
    world.updateSingleAabb(&o);  // with the contact margin, as Bullet's own objects
  }
  void RemoveLoose(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    o.setBroadphaseHandle(nullptr);
  }
  ~Bullet() {
    // Anything still added belongs to components that outlive the world; take it out first.
    for (int i = world.getNumConstraints() - 1; i >= 0; --i)
      world.removeConstraint(world.getConstraint(i));
    auto& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  btEmptyShape empty;
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes freed after a sync
};

}  // namespace pt::physics
