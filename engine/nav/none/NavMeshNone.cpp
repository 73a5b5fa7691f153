// The navigation mesh in builds without Recast/Detour (the browser build where their source
// could not be had): nothing is ever built, so surfaces report why once and every query finds
// nothing, as on a scene without a surface.
#include <algorithm>

#include "engine/nav/NavMesh.h"

class dtQueryFilter {};

namespace pt {

struct NavMesh::TileCacheParts {};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavGeometry&, const NavBuildSettings& settings, std::string& error) {
  settings_ = settings;
  error = "this build of the game has no navigation (built without Recast/Detour)";
  return false;
}

int NavMesh::TileCount() const {
  return 0;
}
int NavMesh::PolygonCount() const {
  return 0;
}
NavMesh::ObstacleId NavMesh::AddCylinderObstacle(const Vec3&, float, float) {
  return 0;
}
NavMesh::ObstacleId NavMesh::AddBoxObstacle(const Vec3&, const Vec3&, float) {
  return 0;
}
void NavMesh::RemoveObstacle(ObstacleId) {}
bool NavMesh::Update() {
  return false;
}
bool NavMesh::FindNearest(const Vec3&, const Vec3&, PolyRef&, Vec3&) const {
  return false;
}
bool NavMesh::SamplePosition(const Vec3&, float, Vec3&) const {
  return false;
}
bool NavMesh::CalculatePath(const Vec3&, const Vec3&, NavPath& path) const {
  path = NavPath();
  return false;
}
Vec3 NavMesh::AgentExtents() const {
  return Vec3(std::max(settings_.agentRadius, 0.5f), std::max(settings_.agentHeight, 1.0f),
              std::max(settings_.agentRadius, 0.5f));
}

}  // namespace pt
