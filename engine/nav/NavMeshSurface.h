#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace pt {

enum class NavCollectObjects { Scene = 0, Children = 1 };

// Builds a navigation mesh from the static colliders of its scene (or of its own hierarchy)
// whose layer is in `layerMask`, when it is created: a scene's creation hooks run once every
// object of the scene exists, so the whole scene is taken. The mesh serves agents while the
// surface is enabled. Agent sizes here are those the mesh is cut for.
class NavMeshSurface : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  int layerMask = -1;  // every layer
  NavCollectObjects collectObjects = NavCollectObjects::Scene;
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  int tileSize = 64;
  bool buildOnAwake = true;

  // Rebuilds from the colliders now, adding `extra` geometry (tests and tools). False, with an
  // error line, when nothing walkable was found; the previous mesh then stays.
  bool BuildNavMesh();
  bool BuildNavMesh(const NavGeometry& extra);
  const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }
  NavBuildSettings BuildSettings() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<NavMeshSurface>& t);

 private:
  std::shared_ptr<NavMesh> mesh_;
};

}  // namespace pt
