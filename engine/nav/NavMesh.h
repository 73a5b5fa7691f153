#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

namespace pt {

// A straightened path: the corners from the start to the end, both included.
struct NavPath {
  std::vector<Vec3> corners;
  float length = 0;
  // False when the end could not be reached and the path leads to the nearest reachable point.
  bool complete = false;
};

// A tiled navigation mesh (Recast for the build, Detour for queries) whose tiles are kept
// compressed in a tile cache, so that obstacles can cut holes into it at run time.
class NavMesh {
 public:
  using PolyRef = uint32_t;
  using ObstacleId = uint32_t;

  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces any earlier mesh. False with a reason when nothing walkable could be built.
  bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);
  bool Built() const { return navMesh_ != nullptr; }
  const NavBuildSettings& Settings() const { return settings_; }
  // World bounds of the built tiles.
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }
  int TileCount() const;
  int PolygonCount() const;

  // --- Obstacles: holes appear at the next Update -------------------------------------------
  // An upright cylinder standing on `base`. 0 when the obstacle could not be added.
  ObstacleId AddCylinderObstacle(const Vec3& base, float radius, float height);
  // A box turned by `yawDegrees` about the vertical axis.
  ObstacleId AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees);
  void RemoveObstacle(ObstacleId id);
  // Rebuilds the tiles that obstacle changes touched; true when any tile changed.
  bool Update();
  // Bumped whenever tiles were rebuilt: polygon references taken earlier may be stale.
  uint64_t Version() const { return version_; }

  // --- Queries --------------------------------------------------------------------------------
  // Nearest walkable polygon within a box of `halfExtents` around `point`.
  bool FindNearest(const Vec3& point, const Vec3& halfExtents, PolyRef& ref, Vec3& nearest) const;
  // Nearest point of the mesh within `maxDistance` of `point`.
  bool SamplePosition(const Vec3& point, float maxDistance, Vec3& hit) const;
  // A path between the points nearest to `from` and `to`; false when either is off the mesh.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const;

  // Detour objects, for agents and the benchmark.
  dtNavMesh* Detour() const { return navMesh_; }
  dtNavMeshQuery* Query() const { return query_; }
  const dtQueryFilter& Filter() const { return *filter_; }
  // Half extents used to find the polygon under an agent's feet.
  Vec3 AgentExtents() const;

 private:
  struct TileCacheParts;
  bool AddObstacleRetrying(const std::function<unsigned(ObstacleId*)>& add, ObstacleId& id);
  void Release();

  NavBuildSettings settings_;
  dtNavMesh* navMesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtTileCache* tileCache_ = nullptr;
  std::unique_ptr<TileCacheParts> parts_;
  std::unique_ptr<dtQueryFilter> filter_;
  Vec3 boundsMin_{0}, boundsMax_{0};
  bool dirty_ = false;
  uint64_t version_ = 1;
};

}  // namespace pt
