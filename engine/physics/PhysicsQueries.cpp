// The world's queries: ray casts, sweeps, overlaps and bounds.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

using physics::CapsuleBetween;
using physics::FiniteVec;
using physics::kMaxQueryDistance;
using physics::OverlapCollector;
using physics::RayCollector;
using physics::SweepCollector;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

// The filter behind rays, sphere casts and overlaps: they choose layers with a bit mask, while
// CapsuleSweep has its own filter based on LayersCollide.
bool PhysicsWorld::QueryAccepts(const Collider& c, uint32_t layerMask,
                                QueryTriggerInteraction q) const {
  if (!c.live_ || !c.IsAlive()) return false;
  const int layer = c.GetGameObject().Layer();
  // The range test has to come before the shift, because shifting a 32-bit value by a negative
  // count or by 32 or more is undefined. With layer 3, mask 8 (binary 1000) passes and mask 4 does
  // not.
  if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return false;
  // UseGlobal defers to queriesHitTriggers; a mode other than Ignore and UseGlobal lets triggers
  // through whatever that setting says.
  if (c.appliedTrigger_) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
  }
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  // RayTest sorts by distance, so the front element is the nearest hit. On a miss the caller's hit
  // is left untouched, and it may be null when only the yes or no matters.
  auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  return CastRay(origin, direction, maxDistance, layerMask, triggers, false);
}

void PhysicsWorld::RaycastBatch(const std::vector<Physics::RayQuery>& rays,
                                std::vector<RaycastHit>& hits, std::vector<uint8_t>& found,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Both outputs run parallel to rays and lose their old contents. A ray that misses or is invalid
  // keeps a default hit and a found of 0, so read found[i] before hits[i].
  hits.assign(rays.size(), RaycastHit{});
  found.assign(rays.size(), 0);
  if (rays.empty()) return;
  // One Sync serves the whole batch, which is why the loop calls RayTest directly instead of
  // CastRay, which would sync for each ray.
  Sync();
  for (size_t i = 0; i < rays.size(); ++i) {
    auto cast =
        RayTest(rays[i].origin, rays[i].direction, rays[i].maxDistance, layerMask, triggers, true);
    if (cast.empty()) continue;
    found[i] = 1;
    hits[i] = cast.front();
  }
}

std::vector<RaycastHit> PhysicsWorld::CastRay(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers, bool nearestOnly) {
  // Bad input is turned away before the Sync. Writing !(maxDistance > 0) rather than maxDistance
  // <= 0 also rejects NaN, for which both comparisons are false.
  if (!FiniteVec(origin) || !FiniteVec(direction) || glm::length(direction) < 1e-9f ||
      !(maxDistance > 0))
    return {};
  Sync();
  return RayTest(origin, direction, maxDistance, layerMask, triggers, nearestOnly);
}

// Does not sync, so callers must do it first. The input checks are repeated here because
// RaycastBatch passes its rays on unchecked.
std::vector<RaycastHit> PhysicsWorld::RayTest(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers, bool nearestOnly) {
  float len = glm::length(direction);
  if (!FiniteVec(origin) || !FiniteVec(direction) || len < 1e-9f || !(maxDistance > 0)) return {};
  // An infinite maxDistance is accepted as "no limit" and cut down here, before it is used to
  // compute the end point.
  const float dist = std::min(maxDistance, kMaxQueryDistance);
  RayCollector cb;
  cb.accept = [&](const Collider& c) { return QueryAccepts(c, layerMask, triggers); };
  // Lone colliders the query leaves out are passed over before Bullet tests their shapes.
  cb.layerMask = layerMask;
  // Must reach the same decision as QueryAccepts does for triggers, or the early skip would drop
  // colliders that the full filter accepts.
  cb.skipTriggers = triggers == QueryTriggerInteraction::Ignore ||
                    (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers);
  cb.nearestOnly = nearestOnly;
  cb.from = ToBt(origin);
  // The direction need not be of unit length: (0, 0, 5) with a distance of 10 ends 10 units away,
  // not 50.
  cb.to = ToBt(origin + direction / len * dist);
  cb.length = dist;
  // Triangles are hit only from their front, so a ray going up from under a ground mesh passes
  // through it. RescueFromUnderground needs those back faces and sets other flags.
  cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  bullet_->world.rayTest(cb.from, cb.to, cb);
  // Equal distances fall back to the serial, so the order does not depend on how Bullet walks its
  // tree: at the same distance, serial 4 comes before serial 7.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->Serial() < y.collider->Serial();
  });
  return cb.hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit* hit, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
  float len = glm::length(direction);
  if (!FiniteVec(origin) || !FiniteVec(direction) || len < 1e-9f || !(maxDistance > 0) ||
      !(radius > 0))
    return false;
  Sync();
  const float dist = std::min(maxDistance, kMaxQueryDistance);
  btSphereShape sphere(radius);
  SweepCollector cb;
  cb.accept = [&](const Collider& c) { return QueryAccepts(c, layerMask, triggers); };
  cb.length = dist;
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction / len * dist));
  bullet_->world.convexSweepTest(&sphere, from, to, cb);
  if (cb.found && hit) *hit = cb.hit;
  return cb.found;
}

// Works on the Bullet world as it stands, without a Sync of its own. The hit is written only when
// the result is true.
bool PhysicsWorld::CapsuleSweep(const Vec3& p0, const Vec3& p1, float radius, const Vec3& delta,
                                int layer, const Collider* self, RaycastHit& hit) {
  float len = glm::length(delta);
  // Also keeps the division by len below away from zero.
  if (len < 1e-7f) return false;
  btTransform pose;
  auto shape = CapsuleBetween(p0, p1, radius, pose);
  SweepCollector cb;
  cb.accept = [&](const Collider& c) {
    if (&c == self || !c.live_ || c.appliedTrigger_ || !c.IsAlive()) return false;
    // Skips the other parts of the mover's own body. The null test matters: colliders without a
    // body all have a null body_, so a bodiless self would otherwise pass through every one of
    // them.
    if (self && c.body_ && c.body_ == self->body_) return false;
    return LayersCollide(layer, c.GetGameObject().Layer());
  };
  cb.length = len;
  cb.direction = ToBt(delta / len);
  // Copying the pose keeps the rotation, so the capsule slides without turning.
  btTransform to = pose;
  to.setOrigin(pose.getOrigin() + ToBt(delta));
  bullet_->world.convexSweepTest(shape.get(), pose, to, cb, 0.0f);
  if (cb.found) hit = cb.hit;
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const Vec3& position,
                                             const Quat& rotation, uint32_t layerMask,
                                             QueryTriggerInteraction triggers, bool firstOnly) {
  Sync();
  // The probe is never added to the world; it and the caller's shape are needed only until
  // contactTest returns.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt(position, rotation));
  OverlapCollector cb;
  cb.self = &probe;
  cb.accept = [&](const Collider& c) { return QueryAccepts(c, layerMask, triggers); };
  bullet_->world.contactTest(&probe, cb);
  // Sorting before the cut makes firstOnly repeatable: from serials 9, 2 and 5 it returns 2, not
  // whichever Bullet reported first.
  std::sort(cb.found.begin(), cb.found.end(),
            [](Collider* x, Collider* y) { return x->Serial() < y->Serial(); });
  if (firstOnly && cb.found.size() > 1) cb.found.resize(1);
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers,
                                                   bool firstOnly) {
  // A radius of zero is allowed and acts almost as a point test, with a sphere of 0.0001. Negative
  // and NaN radii give an empty result.
  if (!FiniteVec(center) || !(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Overlap(sphere, center, Quat(1, 0, 0, 0), layerMask, triggers, firstOnly);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vec3& p0, const Vec3& p1, float radius,
                                                    uint32_t layerMask,
                                                    QueryTriggerInteraction triggers,
                                                    bool firstOnly) {
  if (!FiniteVec(p0) || !FiniteVec(p1) || !(radius >= 0)) return {};
  btTransform pose;
  // Fills pose as well, so it must run before pose is read. Equal end points give a capsule of
  // zero length, in effect a sphere.
  auto shape = CapsuleBetween(p0, p1, radius, pose);
  return Overlap(*shape, ToVec(pose.getOrigin()), ToQuat(pose.getRotation()), layerMask, triggers,
                 firstOnly);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers, bool firstOnly) {
  if (!FiniteVec(center) || !FiniteVec(halfExtents)) return {};
  // Negative extents are mirrored and flat ones thickened: (-1, 0, 2) becomes (1, 0.0001, 2).
  Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(ToBt(half));
  // The margin stays at or below half the thinnest half extent, so a thin box keeps a core inside
  // it: 1 gives 0.04, but 0.02 gives 0.01.
  box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return Overlap(box, center, orientation, layerMask, triggers, firstOnly);
}

// --- Bounds ------------------------------------------------------------------------------------

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
  // BoundsOf itself does not sync, so PushOutOfStatics can call it in the middle of its work.
  Sync();
  return BoundsOf(c);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
  btVector3 lo, hi;
  if (c.inWorld_ && c.object_) {
    c.object_->getCollisionShape()->getAabb(c.object_->getWorldTransform(), lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
  }
  // A part has no object of its own in the world, so its pose comes from the body that carries it.
  if (c.part_ && c.body_ && c.shape_) {
    const btRigidBody& body = *c.body_->body_;
    btTransform pose = body.getWorldTransform();
    // The cast gives null when the body uses a lone shape; the body's pose is then used unchanged.
    if (auto* compound = dynamic_cast<const btCompoundShape*>(body.getCollisionShape())) {
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i) == c.shape_.get()) {
          // The child transform is relative to the body, so it goes on the right. For a body at
          // (10, 0, 0) turned 90 degrees about Z, a child at (0, 1, 0) ends up at (9, 0, 0).
          pose = pose * compound->getChildTransform(i);
          break;
        }
    }
    c.shape_->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
  }
  // With no usable shape, the result is an empty box at the transform's position.
  return Bounds{c.GetTransform().Position(), Vec3(0)};
}

Bounds PhysicsWorld::BodyBounds(const Rigidbody& b) {
  Sync();
  bool any = false;
  // This value survives only for a body without parts. The first part replaces it instead of
  // growing it, so a body at x = 0 with one part from 5 to 6 gives 5 to 6, not 0 to 6.
  Bounds out{b.GetTransform().Position(), Vec3(0)};
  for (Collider* c : b.parts_) {
    Bounds cb = BoundsOf(*c);
    if (!any)
      out = cb;
    else
      out.Encapsulate(cb);
    any = true;
  }
  return out;
}

}  // namespace pt
