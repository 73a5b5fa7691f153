#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMesh.h"

namespace pt {

class NavigationService;

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

// A shape that cuts a hole, widened by the agents' radius, into every navigation mesh it
// stands on while it is enabled and `carving` is set. Switching it (or its carving) on or off,
// or moving it further than `carvingMoveThreshold`, takes effect in the next navigation step;
// agents whose paths crossed the changed tiles plan again. Without carving it does nothing:
// agents here do not steer around each other or around moving shapes.
class NavMeshObstacle : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vec3 center{0};
  Vec3 size{1};         // box, in the object's space (scaled by it)
  float radius = 0.5f;  // capsule, scaled by the larger of the object's x and z scale
  float height = 2.0f;  // capsule, scaled by the object's y scale
  bool carving = false;
  float carvingMoveThreshold = 0.1f;

  void SetCarving(bool on) { carving = on; }
  // Whether the hole is cut into at least one mesh now.
  bool IsCarved() const { return !placed_.empty(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<NavMeshObstacle>& t);

  // --- Navigation internals -------------------------------------------------------------------
  void Sync(NavigationService& service);

 private:
  struct Placement {
    std::weak_ptr<NavMesh> mesh;
    NavMesh::ObstacleId id = 0;
  };
  void Clear();

  std::vector<Placement> placed_;
  Vec3 placedAt_{0};
  float placedYaw_ = 0;
  Vec3 placedExtent_{0};
  NavMeshObstacleShape placedShape_ = NavMeshObstacleShape::Box;
};

}  // namespace pt
