// The ground is solid below its surface, as a height field is. Three guards keep bodies on top
// of it: the contact correction for ground triangles, the lift of a body whose collider grows
// or moves down into static ground, and the rescue of a guarded body found under a ground mesh.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include "engine/physics/BulletWorld.h"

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
}  // namespace pt
