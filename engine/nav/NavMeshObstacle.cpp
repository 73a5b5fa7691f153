/*
 * Cuts a box or cylinder out of the navigation meshes. Enabling registers the component with the
 * service, whose step calls Sync; Sync works out the world shape and places it on meshes that lack
 * it. placed_ pairs each obstacle id with its mesh, and disabling or destroying leaves the
 * service, then takes those obstacles out again.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/NavigationService.h"

namespace pt {

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
  t.Field("shape", &NavMeshObstacle::shape)
      .Field("center", &NavMeshObstacle::center)
      .Field("size", &NavMeshObstacle::size)
      .Field("radius", &NavMeshObstacle::radius)
      .Field("height", &NavMeshObstacle::height)
      .Field("carving", &NavMeshObstacle::carving)
      .Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
}

PT_REGISTER_COMPONENT(NavMeshObstacle);

void NavMeshObstacle::OnEnable() {
  GetEngine().GetService<NavigationService>().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
  // Find does not create the service, so teardown after it has gone only skips this call.
  if (auto* service = NavigationService::Find(GetEngine())) service->RemoveObstacle(this);
  Clear();
}

void NavMeshObstacle::OnDestroy() {
  if (auto* service = NavigationService::Find(GetEngine())) service->RemoveObstacle(this);
  Clear();
}

void NavMeshObstacle::Clear() {
  // The list holds weak pointers: a mesh that is already gone is skipped, its obstacles having
  // gone with it.
  for (auto& p : placed_)
    if (auto mesh = p.mesh.lock()) mesh->RemoveObstacle(p.id);
  placed_.clear();
}

void NavMeshObstacle::Sync(NavigationService& service) {
  // SetCarving only flips the flag, so the hole is removed here, on the next Sync.
  if (!carving || !IsActiveAndEnabled()) {
    Clear();
    return;
  }
  const Transform& t = GetTransform();
  // Absolute scale keeps the extents positive on mirrored objects.
  const Vec3 scale = glm::abs(t.LossyScale());
  const Vec3 at = t.TransformPoint(center);
  const Vec3 forward = t.Forward();
  // Only the heading is kept, in degrees from +z: forward (1, 0, 0) gives 90.
  const float yaw = std::atan2(forward.x, forward.z) * math::kRad2Deg;
  const Vec3 extent = shape == NavMeshObstacleShape::Box
                          ? glm::abs(size) * scale * 0.5f
                          : Vec3(std::abs(radius) * std::max(scale.x, scale.z),
                                 std::abs(height) * scale.y * 0.5f, 0);
  const bool changed = glm::length(at - placedAt_) > carvingMoveThreshold ||
                       std::abs(math::DeltaAngle(yaw, placedYaw_)) > 1.0f ||
                       !math::NearlyEqual(extent, placedExtent_, 1e-3f) || shape != placedShape_;
  if (changed) Clear();
  // Forget meshes that were removed or rebuilt.
  placed_.erase(std::remove_if(placed_.begin(), placed_.end(),
                               [](const Placement& p) { return p.mesh.expired(); }),
                placed_.end());
  for (const auto& mesh : service.Meshes()) {
    // An unchanged obstacle is added only to meshes it is not on yet, such as a rebuilt one.
    bool has = std::any_of(placed_.begin(), placed_.end(),
                           [&](const Placement& p) { return p.mesh.lock() == mesh; });
    if (has) continue;
    // Widen by the agents' radius (the mesh's floor already keeps that far from walls) and
    // reach down by the climb so the floor under the shape is always inside it.
    const NavBuildSettings& s = mesh->Settings();
    NavMesh::ObstacleId id = 0;
    if (shape == NavMeshObstacleShape::Box) {
      // With extent (1, 1, 1), radius 0.5 and climb 0.4, half is (1.5, 1.2, 1.5) and the centre
      // drops 0.2: the top stays at +1, the bottom reaches -1.4.
      Vec3 half = extent + Vec3(s.agentRadius, 0, s.agentRadius);
      half.y += s.agentClimb * 0.5f;
      id = mesh->AddBoxObstacle(at - Vec3(0, s.agentClimb * 0.5f, 0), half, yaw);
    } else {
      const Vec3 base = at - Vec3(0, extent.y + s.agentClimb, 0);
      id = mesh->AddCylinderObstacle(base, extent.x + s.agentRadius, extent.y * 2 + s.agentClimb);
    }
    // Id 0 means nothing was placed; leaving it unrecorded makes the next Sync try again.
    if (id != 0) placed_.push_back({mesh, id});
  }
  placedAt_ = at;
  placedYaw_ = yaw;
  placedExtent_ = extent;
  placedShape_ = shape;
}

}  // namespace pt
