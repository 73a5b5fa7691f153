/*
 * Keeps track of whether an agent has a place on a mesh, and drops its path state when that place
 * is lost. Mesh() is the gate: it yields a mesh only while placed_ is set and the weakly held mesh
 * still exists. OnEnable registers with the service before looking for a place, so an agent that
 * finds none stays registered.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationService.h"

// The agent's fields and the bookkeeping that needs no path finding: enabling, leaving a mesh,
// warping. The path finding itself is in NavMeshAgentPaths.cpp (or, in builds without
// Recast/Detour, NavMeshAgentNone.cpp).
namespace pt {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Method("ResetPath", &NavMeshAgent::ResetPath);
}

PT_REGISTER_COMPONENT(NavMeshAgent);

std::shared_ptr<NavMesh> NavMeshAgent::Mesh() const {
  return placed_ ? mesh_.lock() : nullptr;
}

bool NavMeshAgent::IsOnNavMesh() const {
  return IsActiveAndEnabled() && Mesh() != nullptr;
}

float NavMeshAgent::RemainingDistance() const {
  // Tested first, because an old path may still be there while its replacement is pending.
  if (pending_) return std::numeric_limits<float>::infinity();
  return hasPath_ ? remaining_ : 0.0f;
}

void NavMeshAgent::OnEnable() {
  GetEngine().GetService<NavigationService>().AddAgent(this);
  TryPlace();
}

void NavMeshAgent::OnDisable() {
  // The service may be gone by now, and the agent leaves its mesh either way.
  if (auto* service = NavigationService::Find(GetEngine())) service->RemoveAgent(this);
  LeaveMesh();
}

void NavMeshAgent::OnDestroy() {
  if (auto* service = NavigationService::Find(GetEngine())) service->RemoveAgent(this);
  LeaveMesh();
}

void NavMeshAgent::LeaveMesh() {
  placed_ = false;
  hasPath_ = false;
  pending_ = false;
  velocity_ = Vec3(0);
  remaining_ = 0;
  mesh_.reset();
}

void NavMeshAgent::ReportOffMesh(const char* call) {
  // One error per spell off the mesh; TryPlace clears the flag.
  if (offMeshReported_) return;
  offMeshReported_ = true;
  Log::Error(std::string("NavMeshAgent on '") + GetGameObject().Path() + "': " + call +
             " needs an enabled agent placed on a navigation mesh");
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!IsActiveAndEnabled()) {
    Log::Error("NavMeshAgent on '" + GetGameObject().Path() + "': Warp on a disabled agent");
    return false;
  }
  // TryPlace searches around the transform's position, so the move comes first. If it fails, the
  // object stays at `position` without a mesh.
  LeaveMesh();
  GetTransform().SetPosition(position);
  return TryPlace();
}

}  // namespace pt
