// The agent in builds without Recast/Detour: no mesh is ever built there, so an agent is never
// placed; it stands where it is and says so once when asked to go somewhere, exactly as an
// agent does in a scene without a navigation surface.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"

class dtPathCorridor {};

namespace pt {

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::TryPlace() {
  return false;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  pending_ = false;
  remaining_ = 0;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!IsActiveAndEnabled()) {
    Log::Error("NavMeshAgent on '" + GetGameObject().Path() +
               "': SetDestination on a disabled agent");
    return false;
  }
  destination_ = target;
  ReportOffMesh("SetDestination");
  return false;
}

std::vector<Vec3> NavMeshAgent::PathCorners() const {
  return {};
}

void NavMeshAgent::Tick(float) {}

}  // namespace pt
