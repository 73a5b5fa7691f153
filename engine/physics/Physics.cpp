/*
 * Gives game code free functions for physics queries and settings, each handing its arguments to
 * the PhysicsWorld of the current engine. Nothing is stored here: the world is looked up on each
 * call, and results come back by value or through the caller's references and pointers. The two
 * RaycastHit methods work on a finished hit instead, going from its collider to the body it is
 * attached to.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

// Gives null for a hit without a collider, for a destroyed collider and for one with no body.
// IsAlive reads the collider itself, so the pointer must still be within its valid frame.
Rigidbody* RaycastHit::GetRigidbody() const {
  return collider && collider->IsAlive() ? collider->AttachedRigidbody() : nullptr;
}

// For a collider on a child object this is the transform of the body that carries it, not the
// child's own. Code that needs the child's must go through the collider.
Transform* RaycastHit::GetTransform() const {
  if (!collider || !collider->IsAlive()) return nullptr;
  Rigidbody* body = collider->AttachedRigidbody();
  return body ? &body->GetTransform() : &collider->GetTransform();
}

namespace Physics {
namespace {
// Fetched anew each time instead of cached, so calls follow whichever engine is current.
PhysicsWorld& World() {
  return Engine::Current().GetService<PhysicsWorld>();
}
}  // namespace

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
             uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// One layer mask and one trigger mode serve the whole batch; rays that need different ones belong
// in separate batches.
void RaycastBatch(const std::vector<RayQuery>& rays, std::vector<RaycastHit>& hits,
                  std::vector<uint8_t>& found, uint32_t layerMask,
                  QueryTriggerInteraction triggers) {
  World().RaycastBatch(rays, hits, found, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<Collider*> OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().OverlapCapsule(point0, point1, radius, layerMask, triggers);
}

std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                  const Quat& orientation, uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
  return World().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

// Asks the same overlap query as OverlapSphere, with an extra true, and looks just at whether the
// list is empty. The header gives the two different default masks, so pass one explicitly when
// their answers must agree.
bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask,
                 QueryTriggerInteraction triggers) {
  return !World().OverlapSphere(center, radius, layerMask, triggers, true).empty();
}

bool CheckCapsule(const Vec3& point0, const Vec3& point1, float radius, uint32_t layerMask,
                  QueryTriggerInteraction triggers) {
  return !World().OverlapCapsule(point0, point1, radius, layerMask, triggers, true).empty();
}

Vec3 Gravity() {
  return World().Gravity();
}

void SetGravity(const Vec3& gravity) {
  World().SetGravity(gravity);
}

// The header defaults ignore to true, so letting a pair collide again takes an explicit false.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace Physics
}  // namespace pt
