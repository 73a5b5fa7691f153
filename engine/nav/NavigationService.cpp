/*
 * Keeps the lists of meshes, agents and obstacles and advances them from one hook in the animation
 * phase. Step syncs obstacles, updates meshes, then ticks agents, so agents move after the frame's
 * obstacle changes were passed on. Agents and obstacles are raw pointers and must unregister
 * before they die; meshes are shared with their surfaces.
 */
#include "engine/nav/NavigationService.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace pt {

NavigationService::NavigationService(Engine& engine) : engine_(engine) {
  hookId_ = engine.AddPhaseHook(Phase::Animation, [this] { Step(engine_.GetTime().DeltaTime()); });
}

NavigationService::~NavigationService() {
  // The hook's lambda captures this, so it must not outlive the service.
  engine_.RemovePhaseHook(hookId_);
}

void NavigationService::AddMesh(std::shared_ptr<NavMesh> mesh) {
  // Null and unbuilt meshes are ignored, so the queries only meet built ones.
  if (!mesh || !mesh->Built()) return;
  if (std::find(meshes_.begin(), meshes_.end(), mesh) == meshes_.end())
    meshes_.push_back(std::move(mesh));
  // Agents waiting for a mesh take their place on it at once, so a creation hook that runs
  // after the mesh is built already sees them on it.
  for (NavMeshAgent* agent : agents_)
    if (agent && agent->IsActiveAndEnabled() && !agent->IsOnNavMesh()) agent->TryPlace();
}

void NavigationService::RemoveMesh(const std::shared_ptr<NavMesh>& mesh) {
  meshes_.erase(std::remove(meshes_.begin(), meshes_.end(), mesh), meshes_.end());
}

bool NavigationService::SamplePosition(const Vec3& point, float maxDistance, Vec3& hit) const {
  bool found = false;
  float best = 0;
  for (const auto& mesh : meshes_) {
    Vec3 h;
    if (!mesh->SamplePosition(point, maxDistance, h)) continue;
    float d = glm::length(h - point);
    // The nearest hit over all meshes wins: 0.8 on the first and 0.3 on the second gives the
    // second. A tie keeps the earlier mesh, and hit stays untouched when nothing is found.
    if (!found || d < best) {
      found = true;
      best = d;
      hit = h;
    }
  }
  return found;
}

bool NavigationService::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
  // List order decides, not path length; on failure the caller gets an empty path.
  for (const auto& mesh : meshes_)
    if (mesh->CalculatePath(from, to, path)) return true;
  path = NavPath{};
  return false;
}

namespace {
template <class T>
void Compact(std::vector<T*>& items) {
  items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
}
// Erasing mid-step would shift the list: if A in [A, B, C] removed itself at index 0, B would
// slide into slot 0 and the loop would go on to C.
template <class T>
void Erase(std::vector<T*>& items, T* item, bool stepping) {
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return;
  // While stepping the slot is only cleared: the loop walks the list by index.
  if (stepping)
    *it = nullptr;
  else
    items.erase(it);
}
}  // namespace

void NavigationService::Step(float deltaTime) {
  stepping_ = true;
  // Indexing with a fresh size() survives a push_back during the loop, and an entry added then is
  // still visited in this step.
  for (size_t i = 0; i < obstacles_.size(); ++i)
    if (NavMeshObstacle* o = obstacles_[i]) o->Sync(*this);
  for (const auto& mesh : meshes_) mesh->Update();
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i]; a && a->IsActiveAndEnabled()) a->Tick(deltaTime);
  stepping_ = false;
  // Slots cleared during the step are squeezed out only once both loops are over.
  Compact(agents_);
  Compact(obstacles_);
}

void NavigationService::AddAgent(NavMeshAgent* agent) {
  // An agent removed and added again mid-step gets a new slot, since its old one is now null.
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationService::RemoveAgent(NavMeshAgent* agent) {
  Erase(agents_, agent, stepping_);
}

void NavigationService::AddObstacle(NavMeshObstacle* obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) == obstacles_.end())
    obstacles_.push_back(obstacle);
}

void NavigationService::RemoveObstacle(NavMeshObstacle* obstacle) {
  Erase(obstacles_, obstacle, stepping_);
}

}  // namespace pt
