// The ground is solid below its surface, as a height field is. Three guards keep bodies on top
// of it: the contact correction for ground triangles, the lift of a body whose collider grows
// or moves down into static ground, and the rescue of a guarded body found under a ground mesh.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"

namespace pt {
namespace physics {
namespace {

// The ground is solid below its surface, as a height field is: a body that ends up mostly under
// a static ground triangle (a capsule lowered while it stands, a fast landing) is pushed back
// out on top. Bullet's triangles have no inside, and would push it out underneath, through the
// ground. Only faces that are closer to level than to upright have an "up" to go by.
void KeepAboveGround(btManifoldPoint& cp, const btCollisionObjectWrapper* ground,
                     const btCollisionObjectWrapper* other, bool groundIsB) {
  if (!ground->getCollisionObject()->isStaticObject() || !other->getCollisionShape()->isConvex())
    return;
  const auto* triangle = static_cast<const btTriangleShape*>(ground->getCollisionShape());
  const btTransform& g = ground->getWorldTransform();
  btVector3 a = g * triangle->m_vertices1[0], b = g * triangle->m_vertices1[1],
            c = g * triangle->m_vertices1[2];
  btVector3 up = (b - a).cross(c - a);
  if (up.length2() < SIMD_EPSILON) return;
  up.normalize();
  if (up.y() < 0) up = -up;
  if (up.y() < 0.5f) return;
  const btVector3 outward = groundIsB ? up : -up;  // the normal on B points towards A
  if (cp.m_normalWorldOnB.dot(outward) >= 0) return;

  // The body's lowest point along the face normal, and how far under the face it lies.
  const auto* convex = static_cast<const btConvexShape*>(other->getCollisionShape());
  const btTransform& o = other->getWorldTransform();
  btVector3 deepest = o * convex->localGetSupportingVertex(o.getBasis().transpose() * -up);
  btScalar depth = (deepest - a).dot(up);
  btVector3 onFace = deepest - up * depth;
  cp.m_normalWorldOnB = outward;
  cp.m_distance1 = depth;
  btVector3 onA = groundIsB ? deepest : onFace, onB = groundIsB ? onFace : deepest;
  const btTransform& ta = groundIsB ? o : g;
  const btTransform& tb = groundIsB ? g : o;
  cp.m_positionWorldOnA = onA;
  cp.m_positionWorldOnB = onB;
  cp.m_localPointA = ta.invXform(onA);
  cp.m_localPointB = tb.invXform(onB);
}

}  // namespace

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                  const btCollisionObjectWrapper* w1, int partId1, int index1) {
  // Seams between ground triangles: bend the normal back to the face so nothing catches.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    KeepAboveGround(cp, w1, w0, true);
  } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
    KeepAboveGround(cp, w0, w1, false);
  }
  const Proxy* p0 = ProxyOf(w0->getCollisionObject());
  const Proxy* p1 = ProxyOf(w1->getCollisionObject());
  const Collider* c0 = p0 ? p0->Part(index0) : nullptr;
  const Collider* c1 = p1 ? p1->Part(index1) : nullptr;
  if (c0 && c1 && c0->World())
    c0->World()->CombineMaterials(cp, *w0->getCollisionObject(), *c0, *w1->getCollisionObject(),
                                  *c1);
  return true;
}

std::unique_ptr<btCapsuleShape> CapsuleBetween(const Vec3& p0, const Vec3& p1, float radius,
                                               btTransform& pose) {
  Vec3 axis = p1 - p0;
  float length = glm::length(axis);
  Quat rot(1, 0, 0, 0);
  if (length > 1e-6f) rot = math::FromToRotation(Vec3(0, 1, 0), axis / length);
  pose = ToBt((p0 + p1) * 0.5f, rot);
  return std::make_unique<btCapsuleShape>(std::max(radius, 1e-4f), length);
}

}  // namespace physics

using physics::RayCollector;
using physics::SweepCollector;
using physics::ToBt;
using physics::ToVec;

namespace {

// A shape's reach along `up` at a pose: lowest and highest.
void Reach(const btCollisionShape& shape, const btTransform& pose, const btVector3& up,
           btScalar& low, btScalar& high) {
  const auto& convex = static_cast<const btConvexShape&>(shape);
  const btMatrix3x3 toLocal = pose.getBasis().transpose();
  low = (pose * convex.localGetSupportingVertex(toLocal * -up)).dot(up);
  high = (pose * convex.localGetSupportingVertex(toLocal * up)).dot(up);
}

// Calls `fn(part, pose in the body)` for each child of a compound, or once for a lone shape.
template <class F>
void ForEachPart(const btCollisionShape& shape, F&& fn) {
  if (!shape.isCompound()) {
    fn(shape, btTransform::getIdentity());
    return;
  }
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    fn(*compound.getChildShape(i), compound.getChildTransform(i));
}

// The lowest point of a body's shape along `up`, over all its convex parts.
bool LowestPoint(const btCollisionObject& body, const btVector3& up, btVector3& lowest) {
  const btCollisionShape* shape = body.getCollisionShape();
  const btTransform& pose = body.getWorldTransform();
  bool any = false;
  auto consider = [&](const btCollisionShape& s, const btTransform& at) {
    if (!s.isConvex()) return;
    const auto& convex = static_cast<const btConvexShape&>(s);
    btVector3 p = at * convex.localGetSupportingVertex(at.getBasis().transpose() * -up);
    if (!any || p.dot(up) < lowest.dot(up)) lowest = p;
    any = true;
  };
  ForEachPart(*shape, [&](const btCollisionShape& s, const btTransform& local) {
    consider(s, pose * local);
  });
  return any;
}

// A copy of a convex part smaller by `by` on every side, or null for kinds it cannot shrink.
std::unique_ptr<btConvexShape> Shrunk(const btCollisionShape& shape, btScalar by) {
  switch (shape.getShapeType()) {
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      const btScalar r = std::max<btScalar>(c.getRadius() - by, c.getRadius() * 0.5f);
      const btScalar h = 2 * c.getHalfHeight();
      if (c.getUpAxis() == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (c.getUpAxis() == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      return std::make_unique<btSphereShape>(std::max<btScalar>(r - by, r * 0.5f));
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      btVector3 smaller = half - btVector3(by, by, by);
      smaller.setMax(half * 0.5f);
      return std::make_unique<btBoxShape>(smaller);
    }
    default:
      return nullptr;
  }
}

}  // namespace

void PhysicsWorld::CombineMaterials(btManifoldPoint& cp, const btCollisionObject& o0,
                                    const Collider& c0, const btCollisionObject& o1,
                                    const Collider& c1) const {
  const PhysicMaterial m0 = c0.material.Over(defaultMaterial_);
  const PhysicMaterial m1 = c1.material.Over(defaultMaterial_);
  // Surfaces at rest against each other grip with their static friction.
  auto velocityAt = [](const btCollisionObject& o, const btVector3& at) {
    const btRigidBody* body = btRigidBody::upcast(&o);
    return body ? body->getVelocityInLocalPoint(at - body->getCenterOfMassPosition())
                : btVector3(0, 0, 0);
  };
  const btVector3 n = cp.m_normalWorldOnB;
  btVector3 relative =
      velocityAt(o0, cp.m_positionWorldOnA) - velocityAt(o1, cp.m_positionWorldOnB);
  relative -= n * relative.dot(n);
  const bool resting = relative.length2() < 0.05f * 0.05f;
  // Steep surfaces (walls, the sides of benches) may have a friction of their own.
  const bool wall = std::abs(n.dot(ToBt(Up()))) < 0.5f;
  auto friction = [&](const PhysicMaterial& m) {
    if (wall && m.wallFriction >= 0) return m.wallFriction;
    return resting ? m.staticFriction : m.dynamicFriction;
  };
  cp.m_combinedFriction =
      PhysicMaterial::Combine(friction(m0), m0.frictionCombine, friction(m1), m1.frictionCombine);
  cp.m_combinedRestitution =
      PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
}

Vec3 PhysicsWorld::Up() const {
  const float g = glm::length(gravity_);
  return g > 1e-6f ? -gravity_ / g : Vec3(0, 1, 0);
}

float PhysicsWorld::ChangeOverlap(const Rigidbody& body, const btCollisionShape& oldShape,
                                  const btTransform& oldPose, const btCollisionShape& newShape,
                                  const btTransform& newPose) {
  const btVector3 up = ToBt(Up());
  btScalar oldLow, oldHigh, newLow, newHigh;
  Reach(oldShape, oldPose, up, oldLow, oldHigh);
  Reach(newShape, newPose, up, newLow, newHigh);
  const int layer = body.GetGameObject().Layer();
  // The distance `shape` travels from `from` along `direction` before it touches a static or
  // kinematic collider, or `length` when it does not.
  auto travel = [&](const btCollisionShape& shape, const btTransform& from,
                    const btVector3& direction, btScalar length) {
    SweepCollector cb;
    cb.accept = [&](const Collider& other) {
      if (!other.live_ || other.appliedTrigger_ || !other.IsAlive() || other.IsController())
        return false;
      if (other.body_ && (other.body_ == &body || other.body_->Dynamic())) return false;
      return LayersCollide(layer, other.GetGameObject().Layer());
    };
    cb.length = length;
    cb.direction = direction;
    // Walls beside the shape neither hold it up nor push it down.
    cb.minFacing = 0.3f;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + direction * length);
    bullet_->world.convexSweepTest(static_cast<const btConvexShape*>(&shape), from, to, cb, 0.0f);
    return cb.found ? std::min<btScalar>(cb.hit.distance, length) : length;
  };
  // Reaching lower (a lowered centre, a taller shape, a tilt): swept down from where the old
  // shape's bottom was, the new shape stops on whatever static ground lies in between; the body
  // must go up by what is left. The old shape may rest a little into the ground, and the new
  // one may also have moved sideways (into a slope), so the sweep starts from as high above
  // as there is room: 10 cm and the sideways move. Reaching higher: the same upwards against a
  // ceiling, the body going down.
  constexpr btScalar kHeadroom = 0.1f;
  if (oldLow - newLow > 1e-4f) {
    btVector3 shift = newPose.getOrigin() - oldPose.getOrigin();
    shift -= up * shift.dot(up);
    const btScalar room = travel(oldShape, oldPose, up, kHeadroom + shift.length()) * 0.9f;
    const btScalar span = oldLow - newLow + room;
    btTransform from = newPose;
    from.setOrigin(newPose.getOrigin() + up * span);
    return static_cast<float>(span - travel(newShape, from, -up, span));
  }
  if (newHigh - oldHigh > 1e-4f) {
    const btScalar span = newHigh - oldHigh;
    btTransform from = newPose;
    from.setOrigin(newPose.getOrigin() - up * span);
    return -static_cast<float>(span - travel(newShape, from, up, span));
  }
  return 0;
}

void PhysicsWorld::KeepOutOfStatics(Collider& c, const btCollisionShape& oldShape,
                                    const btTransform& oldPose) {
  Transform& ct = c.GetTransform();
  const btTransform newPose = ToBt(ct.TransformPoint(c.Center()), ct.Rotation());
  const float move = ChangeOverlap(*c.body_, oldShape, oldPose, *c.shape_, newPose);
  if (move == 0) return;
  Transform& bt = c.body_->GetTransform();
  bt.SetPosition(bt.Position() + Up() * move);
}

float PhysicsWorld::TurnOverlap(const Rigidbody& body, const btTransform& oldPose,
                                const btTransform& newPose) {
  const btCollisionShape* shape = body.body_->getCollisionShape();
  float lift = 0;
  auto part = [&](const btCollisionShape& s, const btTransform& local) {
    if (s.isConvex())
      lift = std::max(lift, ChangeOverlap(body, s, oldPose * local, s, newPose * local));
  };
  ForEachPart(*shape, part);
  return lift;
}

void PhysicsWorld::SweepContinuousBodies() {
  // The sweep uses the body's parts shrunk by this much, so that resting and sliding contacts
  // (which sink a little) do not count: it stops a body that would reach further in.
  constexpr btScalar kAllowed = 0.03f;
  constexpr btScalar kSkin = 0.005f;
  for (Rigidbody* b : active_) {
    if (b->collisionDetectionMode != kContinuous || !b->inWorld_ || !b->Dynamic()) continue;
    btRigidBody& rb = *b->body_;
    if (!rb.isActive()) continue;
    const btTransform pre = ToBt(b->preStepPosition_, b->preStepRotation_);
    const btTransform post = rb.getWorldTransform();
    const btVector3 motion = post.getOrigin() - pre.getOrigin();
    const btScalar length = motion.length();
    if (length < 1e-3f) continue;
    const int layer = b->appliedLayer_;
    btScalar fraction = 1;
    auto sweep = [&](const btCollisionShape& part, const btTransform& local) {
      auto inner = part.isConvex() ? Shrunk(part, kAllowed) : nullptr;
      if (!inner) return;
      SweepCollector cb;
      cb.accept = [&](const Collider& other) {
        if (!other.live_ || other.appliedTrigger_ || !other.IsAlive() || other.IsController())
          return false;
        if (other.body_ && (other.body_ == b || other.body_->Dynamic())) return false;
        return LayersCollide(layer, other.GetGameObject().Layer());
      };
      cb.length = length;
      cb.direction = motion / length;
      bullet_->world.convexSweepTest(inner.get(), pre * local, post * local, cb, 0.0f);
      // Already in deeper at the start: the step's contacts are pushing it out, which must not
      // be undone.
      if (cb.found && cb.hit.distance > 1e-4f)
        fraction = std::min<btScalar>(fraction, cb.hit.distance / length);
    };
    ForEachPart(*rb.getCollisionShape(), sweep);
    if (fraction >= 1) continue;
    btTransform stopped = post;
    stopped.setOrigin(pre.getOrigin() + motion * std::max<btScalar>(0, fraction - kSkin / length));
    rb.setWorldTransform(stopped);
    rb.setInterpolationWorldTransform(stopped);
    if (rb.getMotionState()) rb.getMotionState()->setWorldTransform(stopped);
    bullet_->world.updateSingleAabb(&rb);
  }
}

void PhysicsWorld::PushOutOfStatics() {
  // A continuous body the step left deep in the ground or a wall (a turn that swung
  // the dog's long capsule into a wall, a run up the steepest hills, a landing on an uneven
  // slope) is moved out along the deepest contact to within kAllowed, a step sooner than the
  // solver would: the sweep above keeps bodies from going in along their motion, this from
  // staying in. Resting contacts, which sink about a centimetre, are left alone.
  constexpr btScalar kAllowed = 0.02f;
  constexpr float kWall = 4.0f;
  constexpr int kRounds = 3;  // a corner: out of one face, then out of the other
  for (Rigidbody* b : active_) {
    if (b->collisionDetectionMode != kContinuous || !b->inWorld_ || !b->Dynamic()) continue;
    btRigidBody& rb = *b->body_;
    if (!rb.isActive()) continue;
    const int layer = b->appliedLayer_;
    for (int round = 0; round < kRounds; ++round) {
      physics::DeepestContact cb;
      cb.self = &rb;
      cb.accept = [&](const Collider& other) {
        if (!other.live_ || other.appliedTrigger_ || !other.IsAlive() || other.IsController())
          return false;
        // Only the ground and walls: ground meshes and statics at least kWall across on two
        // sides. Kinematic bodies (a parked car) and small props (a bone to pick up, a bench)
        // stay the solver's, which keeps their contacts (one hit per bump, a pick-up on touch).
        if (other.body_ || !LayersCollide(layer, other.GetGameObject().Layer())) return false;
        if (other.IsMesh()) return true;
        const Vec3 size = BoundsOf(other).size;
        return (size.x >= kWall) + (size.y >= kWall) + (size.z >= kWall) >= 2;
      };
      bullet_->world.contactTest(&rb, cb);
      if (cb.depth <= kAllowed || cb.out.fuzzyZero()) break;
      btTransform pose = rb.getWorldTransform();
      pose.setOrigin(pose.getOrigin() + cb.out.normalized() * (cb.depth - kAllowed * 0.5f));
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      bullet_->world.updateSingleAabb(&rb);
      // What was taking it further in goes.
      const btVector3 v = rb.getLinearVelocity();
      const btScalar into = v.dot(cb.out.normalized());
      if (into < 0) rb.setLinearVelocity(v - cb.out.normalized() * into);
    }
  }
}

void PhysicsWorld::RescueFromUnderground() {
  constexpr float kTolerance = 0.1f;  // resting contacts sink a little
  constexpr float kClearance = 0.02f;
  const btVector3 up = ToBt(Up());
  for (Rigidbody* b : active_) {
    if (!b->inWorld_ || !b->Dynamic() || !((guardedLayers_ >> b->appliedLayer_) & 1u)) continue;
    btVector3 lowest;
    if (!LowestPoint(*b->body_, up, lowest)) continue;
    // Looking up from just above the body's lowest point: a ground mesh seen from its back,
    // its face turned up and away, is ground the body is under. (A bridge or a roof above
    // shows its face.)
    const int layer = b->appliedLayer_;
    RayCollector cb;
    cb.accept = [&](const Collider& c) {
      return c.live_ && c.IsMesh() && !c.body_ && !c.appliedTrigger_ &&
             LayersCollide(layer, c.GetGameObject().Layer());
    };
    cb.from = lowest + up * kTolerance;
    cb.to = cb.from + up * physics::kMaxQueryDistance * 0.01f;
    cb.length = physics::kMaxQueryDistance * 0.01f;
    cb.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    bullet_->world.rayTest(cb.from, cb.to, cb);
    if (cb.hits.empty() || ToBt(cb.hits[0].normal).dot(up) <= 0) continue;
    const float lift = kTolerance + cb.hits[0].distance + kClearance;
    btRigidBody& rb = *b->body_;
    btTransform pose = rb.getWorldTransform();
    pose.setOrigin(pose.getOrigin() + up * lift);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    btVector3 v = rb.getLinearVelocity();
    if (v.dot(up) < 0) rb.setLinearVelocity(v - up * v.dot(up));
    rb.activate(true);
    bullet_->world.updateSingleAabb(&rb);
    Transform& tr = b->GetTransform();
    const Vec3 was = tr.Position();
    tr.SetPosition(ToVec(pose.getOrigin()));
    b->seenVersion_ = tr.Version();
    Log::Warning("Physics: '" + b->GetGameObject().Name() + "' was under the ground at (" +
                 std::to_string(was.x) + ", " + std::to_string(was.y) + ", " +
                 std::to_string(was.z) + "); put back on top");
  }
}

}  // namespace pt
