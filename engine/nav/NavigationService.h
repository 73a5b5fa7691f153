#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace pt {

class NavMeshAgent;
class NavMeshObstacle;

// The engine's navigation: the built meshes, and the agents and obstacles that use them. Once
// a frame, after the per-frame hooks and delayed calls and before the late hooks (the animation
// phase), obstacle changes are cut into the meshes and then every enabled agent moves and turns.
class NavigationService : public Service {
 public:
  explicit NavigationService(Engine& engine);
  ~NavigationService() override;

  // Makes a built mesh available to agents, obstacles and queries (surfaces do this).
  void AddMesh(std::shared_ptr<NavMesh> mesh);
  void RemoveMesh(const std::shared_ptr<NavMesh>& mesh);
  const std::vector<std::shared_ptr<NavMesh>>& Meshes() const { return meshes_; }

  // Nearest point on any mesh within `maxDistance`.
  bool SamplePosition(const Vec3& point, float maxDistance, Vec3& hit) const;
  // A path on the first mesh that holds both ends.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const;

  // Runs the navigation step at once (the frame does this itself).
  void Step(float deltaTime);

  // --- Used by the components -----------------------------------------------------------------
  void AddAgent(NavMeshAgent* agent);
  void RemoveAgent(NavMeshAgent* agent);
  void AddObstacle(NavMeshObstacle* obstacle);
  void RemoveObstacle(NavMeshObstacle* obstacle);
  // The service of the component's engine, if one was created.
  static NavigationService* Find(Engine& engine) { return engine.FindService<NavigationService>(); }

 private:
  Engine& engine_;
  int hookId_ = 0;
  std::vector<std::shared_ptr<NavMesh>> meshes_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  bool stepping_ = false;
};

}  // namespace pt
