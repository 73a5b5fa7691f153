#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMesh.h"

class dtPathCorridor;

namespace pt {

class NavigationService;

// Walks its object along paths on the navigation mesh: accelerates up to `speed`, turns towards
// where it goes at `angularSpeed` and brakes to halt `stoppingDistance` short of its
// destination. It moves once a frame in the navigation step (see NavigationService).
//
// A new destination is planned in the next navigation step; until then the path is pending and
// the remaining distance reads as infinite. A destination close to the current one is followed
// by stretching the current path instead, so setting a moving target every physics step keeps
// the agent walking without a pending gap.
class NavMeshAgent : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool autoBraking = true;     // slow down before the destination instead of overshooting it
  bool updateRotation = true;  // turn the object towards where it moves
  bool isStopped = false;      // halts the agent; its path is kept and followed once cleared

  // Plans a path to the point of the mesh nearest `target`. False (with an error line) when the
  // agent is disabled or not on a mesh.
  bool SetDestination(const Vec3& target);
  Vec3 Destination() const { return destination_; }
  bool PathPending() const { return pending_; }
  bool HasPath() const { return hasPath_; }
  // Along the path to its end; infinite while a path is pending, 0 without a path.
  float RemainingDistance() const;
  bool IsOnNavMesh() const;
  Vec3 Velocity() const { return velocity_; }
  // The corners still ahead, from the agent's position to the end of its path.
  std::vector<Vec3> PathCorners() const;
  // Moves the agent to the mesh point nearest `position` and drops its path.
  bool Warp(const Vec3& position);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

  // --- Navigation internals -------------------------------------------------------------------
  // Takes a place on a mesh under the agent; false when there is none.
  bool TryPlace();
  void Tick(float deltaTime);

 private:
  bool Plan();
  void UpdateRemaining();
  void LeaveMesh();
  std::shared_ptr<NavMesh> Mesh() const;
  void ReportOffMesh(const char* call);

  std::unique_ptr<dtPathCorridor> corridor_;
  std::weak_ptr<NavMesh> mesh_;
  uint64_t meshVersion_ = 0;
  bool placed_ = false;
  bool hasPath_ = false;
  bool pending_ = false;
  bool offMeshReported_ = false;
  Vec3 destination_{0};
  Vec3 velocity_{0};
  Vec3 written_{0};  // where the agent last put its object
  float remaining_ = 0;
  float sinceTopology_ = 0;
};

}  // namespace pt
