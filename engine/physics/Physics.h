#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace pt {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders: the world's default, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;  // valid during the calling frame only

  // The body the collider moves with, and the transform of that body (or of the collider).

  Rigidbody* GetRigidbody() const;
  Transform* GetTransform() const;
};

// Queries against the current engine's physics world. They first apply every change made in
// code since the last step (moved transforms, changed fields, new or disabled colliders).
namespace Physics {

inline constexpr float kInfinity = 1e30f;

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
             float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// One ray of a batch.
struct RayQuery {
  Vec3 origin{0};
  Vec3 direction{0, -1, 0};
  float maxDistance = kInfinity;
};
// Casts every ray as Raycast does, against one state of the world: the changes made in code are
// applied once for the whole batch instead of once per ray. found[i] tells whether rays[i] hit
// something, hits[i] what it hit first.
void RaycastBatch(const std::vector<RayQuery>& rays, std::vector<RaycastHit>& hits,
                  std::vector<uint8_t>& found, uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(
    const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
    uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Colliders overlapping a sphere or a capsule (between the centres of its two end spheres),
// in creation order.
std::vector<Collider*> OverlapSphere(
    const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapCapsule(
    const Vec3& point0, const Vec3& point1, float radius, uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(
    const Vec3& center, const Vec3& halfExtents, const Quat& orientation = Quat(1, 0, 0, 0),
    uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// A sphere swept along the ray: the nearest collider it would touch.
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckCapsule(const Vec3& point0, const Vec3& point1, float radius,
                  uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

Vec3 Gravity();
void SetGravity(const Vec3& gravity);
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

}  // namespace Physics
}  // namespace pt
