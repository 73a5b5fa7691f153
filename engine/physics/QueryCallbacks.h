#pragma once
// Bullet result callbacks behind the world's ray casts, sweeps and overlap queries. Private to
// the physics module.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace pt::physics {

struct RayCollector : btCollisionWorld::RayResultCallback {
  std::function<bool(const Collider&)> accept;
  bool nearestOnly = true;
  btVector3 from, to;
  float length = 0;
  std::vector<RaycastHit> hits;
  // What `accept` also checks, for lone colliders: their layer and trigger flag are known from
  // the proxy, so those the query leaves out never reach the narrow phase. (A body's parts may
  // differ, so bodies go to `accept` part by part.)
  uint32_t layerMask = ~0u;
  bool skipTriggers = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Proxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    if (!p->single) return true;
    if (p->layer < 0 || p->layer > 31 || !((layerMask >> p->layer) & 1u)) return false;
    return !(skipTriggers && p->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const Proxy* p = ProxyOf(r.m_collisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = p ? p->Part(index) : nullptr;
    if (!c || !accept(*c)) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    RaycastHit hit;
    hit.point = ToVec(from.lerp(to, r.m_hitFraction));
    hit.normal = ToVec(n);
    hit.distance = r.m_hitFraction * length;
    hit.collider = c;
    if (nearestOnly) {
      // Equally near hits go to the earlier collider, whatever order Bullet visits them in.
      if (!hits.empty() &&
          (hits[0].distance < hit.distance ||
           (hits[0].distance == hit.distance && hits[0].collider->Serial() < c->Serial())))
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hits.assign(1, hit);
      return r.m_hitFraction;
    }
    // One hit per collider (a mesh reports each triangle), the nearest.
    for (RaycastHit& h : hits)
      if (h.collider == c) {
        if (hit.distance < h.distance) h = hit;
        return m_closestHitFraction;
      }
    hits.push_back(hit);
    return m_closestHitFraction;
  }
};

// The deepest contact of one object with the colliders `accept` takes: how far in, and the
// way out (from them towards the object).
struct DeepestContact : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::function<bool(const Collider&)> accept;
  btScalar depth = 0;
  btVector3 out{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && ProxyOf(o) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const Proxy* p = ProxyOf(other);
    Collider* c = p ? p->Part(selfFirst ? index1 : index0) : nullptr;
    if (!c || !accept(*c) || -cp.getDistance() <= depth) return 0;
    depth = -cp.getDistance();
    // The normal points from the second object towards the first.
    out = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    return 0;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  std::function<bool(const Collider&)> accept;
  float length = 0;
  btVector3 direction{0, 0, 0};  // when set, surfaces the sweep leaves are not hits
  btScalar minFacing = 0;        // with `direction`: how squarely a surface must face the sweep
  bool found = false;
  RaycastHit hit;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const Proxy* p = ProxyOf(r.m_hitCollisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = p ? p->Part(index) : nullptr;
    if (!c || !accept(*c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    if (!direction.isZero() && -n.dot(direction) <= minFacing) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    found = true;
    hit.point = ToVec(r.m_hitPointLocal);
    hit.normal = ToVec(n);
    hit.distance = r.m_hitFraction * length;
    hit.collider = c;
    return r.m_hitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::function<bool(const Collider&)> accept;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    const Proxy* p = ProxyOf(other);
    Collider* c = p ? p->Part(firstIsSelf ? index1 : index0) : nullptr;
    if (c && accept(*c) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

}  // namespace pt::physics
