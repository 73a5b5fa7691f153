/*
 * Plans an agent's path and walks it with a Detour path corridor, which holds the position on the
 * mesh, the target and the polygons between them. SetDestination either slides the corridor's end
 * or sets pending_, and the next Tick lets Plan do the search. Tick first takes in outside
 * changes, spotted through written_ and meshVersion_, then plans, steers at the nearest corner and
 * copies the corridor's position to the transform.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationService.h"

namespace pt {

namespace {

// Shared by the corridor and the findPath buffer in Plan, as setCorridor cannot take more polygons
// than init made room for.
constexpr int kMaxPath = 1024;
constexpr int kMaxCorners = 16;
// A destination this close to the current one stretches the current path.
constexpr float kRetargetDistance = 1.5f;
// How often a stretched path is straightened by a local search.
constexpr float kTopologyInterval = 0.5f;
constexpr float kArrived = 1e-3f;

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
  corridor_->init(kMaxPath);
}

NavMeshAgent::~NavMeshAgent() = default;

// Takes the first mesh in the service's order that has a polygon in reach, which need not be the
// nearest one, and moves the object onto it.
bool NavMeshAgent::TryPlace() {
  auto* service = NavigationService::Find(GetEngine());
  if (!service) return false;
  const Vec3 at = GetTransform().Position();
  for (const auto& mesh : service->Meshes()) {
    NavMesh::PolyRef ref;
    Vec3 nearest;
    if (!mesh->FindNearest(at, mesh->AgentExtents(), ref, nearest)) continue;
    mesh_ = mesh;
    meshVersion_ = mesh->Version();
    placed_ = true;
    offMeshReported_ = false;
    corridor_->reset(ref, &nearest.x);
    GetTransform().SetPosition(nearest);
    // Keeps Tick from taking this move for one made by something else.
    written_ = nearest;
    return true;
  }
  return false;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  pending_ = false;
  remaining_ = 0;
  // Shrinks the corridor to the polygon the agent stands on. velocity_ is kept, so Tick brakes it
  // to a halt instead of stopping it dead.
  if (auto mesh = Mesh()) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!IsActiveAndEnabled()) {
    Log::Error("NavMeshAgent on '" + GetGameObject().Path() +
               "': SetDestination on a disabled agent");
    return false;
  }
  auto mesh = Mesh();
  if (!mesh && TryPlace()) mesh = Mesh();
  if (!mesh) {
    ReportOffMesh("SetDestination");
    return false;
  }
  // Plan reads destination_ when it runs, so swapping the goal is enough.
  if (pending_) {
    destination_ = target;
    return true;
  }
  if (hasPath_) {
    const float moved = glm::length(target - destination_);
    if (moved < kArrived) return true;
    if (moved <= kRetargetDistance) {
      // Follow a moving target by sliding the path's end over the mesh; fall back to a new
      // plan when something blocks the slide.
      const Vec3 oldEnd(corridor_->getTarget()[0], corridor_->getTarget()[1],
                        corridor_->getTarget()[2]);
      // The end may already lie off its destination, when that is not on the mesh. A slide counts
      // if the new gap is at most 0.1 wider: from 0.2, a gap of 0.25 is accepted and 0.5 leads to
      // a new plan.
      const float oldGap = glm::length(Flat(oldEnd - destination_));
      // The slide stops at mesh borders and still reports success, hence the check of where it
      // ended.
      if (corridor_->moveTargetPosition(&target.x, mesh->Query(), &mesh->Filter())) {
        const Vec3 newEnd(corridor_->getTarget()[0], corridor_->getTarget()[1],
                          corridor_->getTarget()[2]);
        if (glm::length(Flat(newEnd - target)) <= oldGap + 0.1f) {
          destination_ = target;
          UpdateRemaining();
          return true;
        }
      }
    }
  }
  destination_ = target;
  pending_ = true;
  return true;
}

bool NavMeshAgent::Plan() {
  // Cleared before anything can fail, so an early return leaves the agent without a path and not
  // pending.
  pending_ = false;
  hasPath_ = false;
  remaining_ = 0;
  auto mesh = Mesh();
  if (!mesh) return false;
  dtNavMeshQuery* query = mesh->Query();
  const dtQueryFilter* filter = &mesh->Filter();
  const Vec3 pos(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
  NavMesh::PolyRef startRef = corridor_->getFirstPoly();
  // The polygon underfoot may have gone with a rebuilt tile, and a search cannot start from a
  // stale reference.
  if (!query->isValidPolyRef(startRef, filter)) {
    Vec3 nearest;
    if (!mesh->FindNearest(pos, mesh->AgentExtents(), startRef, nearest)) return false;
    corridor_->reset(startRef, &nearest.x);
  }
  NavMesh::PolyRef endRef;
  Vec3 end;
  // A second try with a box four times as large catches destinations further off the mesh: extents
  // of 0.5, 2, 0.5 become 2, 8, 2.
  if (!mesh->FindNearest(destination_, mesh->AgentExtents(), endRef, end) &&
      !mesh->FindNearest(destination_, mesh->AgentExtents() * 4.0f, endRef, end)) {
    corridor_->reset(startRef, corridor_->getPos());
    return false;
  }
  // Kept between calls to save an allocation per plan, with one buffer for each thread.
  static thread_local std::vector<dtPolyRef> polys(kMaxPath);
  int count = 0;
  dtStatus status = query->findPath(startRef, endRef, corridor_->getPos(), &end.x, filter,
                                    polys.data(), &count, kMaxPath);
  if (dtStatusFailed(status) || count == 0) return false;
  if (polys[count - 1] != endRef) {
    // Unreachable end: walk to the nearest point that can be reached.
    Vec3 closest = end;
    query->closestPointOnPoly(polys[count - 1], &end.x, &closest.x, nullptr);
    end = closest;
  }
  // setCorridor replaces the target and the polygons but not the position, so the reset has to set
  // that first.
  corridor_->reset(startRef, corridor_->getPos());
  corridor_->setCorridor(&end.x, polys.data(), count);
  hasPath_ = true;
  sinceTopology_ = 0;
  UpdateRemaining();
  return true;
}

void NavMeshAgent::UpdateRemaining() {
  auto mesh = Mesh();
  if (!mesh || !hasPath_) {
    remaining_ = 0;
    return;
  }
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  const int n =
      corridor_->findCorners(corners, flags, polys, kMaxCorners, mesh->Query(), &mesh->Filter());
  Vec3 at(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
  float total = 0;
  for (int i = 0; i < n; ++i) {
    Vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    total += glm::length(c - at);
    at = c;
  }
  if (n == kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
    // More corners than looked at: the rest counts as a straight line.
    const float* t = corridor_->getTarget();
    // Straight to the target, so a very winding path reads shorter than it is until its far
    // corners come into view.
    total += glm::length(Vec3(t[0], t[1], t[2]) - at);
  }
  remaining_ = total;
}

std::vector<Vec3> NavMeshAgent::PathCorners() const {
  std::vector<Vec3> out;
  auto mesh = Mesh();
  if (!mesh || !hasPath_) return out;
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  const int n =
      corridor_->findCorners(corners, flags, polys, kMaxCorners, mesh->Query(), &mesh->Filter());
  for (int i = 0; i < n; ++i)
    out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  return out;
}

// The order matters: the position and polygon must be valid before Plan, and the path must be
// current before steering.
void NavMeshAgent::Tick(float dt) {
  auto mesh = Mesh();
  if (!mesh) {
    if (placed_) LeaveMesh();  // its mesh was removed
    if (!TryPlace()) return;
    mesh = Mesh();
  }
  dtNavMeshQuery* query = mesh->Query();
  const dtQueryFilter* filter = &mesh->Filter();
  Transform& transform = GetTransform();

  // Something else moved the object: carry on from where it now is.
  const Vec3 now = transform.Position();
  if (glm::length(now - written_) > 1e-3f) {
    NavMesh::PolyRef ref;
    Vec3 nearest;
    if (!mesh->FindNearest(now, mesh->AgentExtents(), ref, nearest)) {
      LeaveMesh();
      return;
    }
    corridor_->reset(ref, &nearest.x);
    // The transform is not touched here, so its own position is noted, not the mesh point; the
    // next step puts the object on the mesh.
    written_ = now;
    // The old path began somewhere else, so destination_ is planned for again.
    if (hasPath_) pending_ = true;
  }

  // Tiles were rebuilt (an obstacle came or went): re-plan paths that crossed them.
  if (mesh->Version() != meshVersion_) {
    meshVersion_ = mesh->Version();
    // References into a replaced tile turn invalid even if the ground looks the same. A lost
    // polygon underfoot needs a new place on the mesh, while one lost further along only needs a
    // new plan.
    if (!query->isValidPolyRef(corridor_->getFirstPoly(), filter)) {
      NavMesh::PolyRef ref;
      Vec3 nearest;
      const Vec3 at(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
      if (!mesh->FindNearest(at, mesh->AgentExtents(), ref, nearest)) {
        LeaveMesh();
        return;
      }
      corridor_->reset(ref, &nearest.x);
      if (hasPath_) pending_ = true;
    } else if (hasPath_ && !corridor_->isValid(corridor_->getPathCount(), query, filter)) {
      pending_ = true;
    }
  }

  // Comes before the check of dt, so a path is planned even in a step without time.
  if (pending_) Plan();
  if (dt <= 0) return;

  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  int n = 0;
  if (hasPath_) {
    sinceTopology_ += dt;
    if (sinceTopology_ >= kTopologyInterval) {
      sinceTopology_ = 0;
      corridor_->optimizePathTopology(query, filter);
    }
    n = corridor_->findCorners(corners, flags, cornerPolys, kMaxCorners, query, filter);
    // Looks ahead up to 30 radii, 15 units for a radius of 0.5. The shortcut can change the
    // corridor, so the corners are fetched again.
    if (n > 1) {
      // Cut corners that a straight walk can skip.
      corridor_->optimizePathVisibility(&corners[(n - 1) * 3], 30.0f * std::max(radius, 0.1f),
                                        query, filter);
      n = corridor_->findCorners(corners, flags, cornerPolys, kMaxCorners, query, filter);
    }
    UpdateRemaining();
  }

  const Vec3 pos(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
  Vec3 desired(0);
  float toCorner = 0;
  bool cornerIsEnd = false;
  // Otherwise `desired` stays zero and the agent slows to a halt, with its path kept.
  if (hasPath_ && !isStopped && n > 0 && remaining_ > stoppingDistance + kArrived) {
    Vec3 toward = Flat(Vec3(corners[0], corners[1], corners[2]) - pos);
    toCorner = glm::length(toward);
    cornerIsEnd = (flags[0] & DT_STRAIGHTPATH_END) != 0;
    float want = speed;
    // The highest speed from which `acceleration` can still stop in the distance left: at 8, 0.25
    // units allow sqrt(2 * 8 * 0.25) = 2, and 1 unit allows 4.
    if (autoBraking)
      want = std::min(
          want, std::sqrt(2.0f * std::max(acceleration, 0.01f) * (remaining_ - stoppingDistance)));
    // Skipped right on top of a corner, where the division has no usable direction.
    if (toCorner > kArrived) desired = toward / toCorner * want;
  }
  // Speeding up, braking and turning share this limit: at 8 and a dt of 0.02, velocity changes by
  // at most 0.16.
  velocity_ = math::MoveTowards(velocity_, desired, std::max(acceleration, 0.0f) * dt);
  Vec3 step = velocity_ * dt;
  // Only the final corner clips the step; at others the agent may run on and turn.
  if (cornerIsEnd && glm::length(step) > toCorner && toCorner > 0)
    step = glm::normalize(step) * toCorner;
  if (glm::length(step) > 0) {
    const Vec3 goal = pos + step;
    // The corridor keeps the move on the mesh and slides along its borders, so its position is
    // used rather than `goal`.
    if (corridor_->movePosition(&goal.x, query, filter)) {
      const Vec3 moved(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
      transform.SetPosition(moved);
      written_ = moved;
    }
    if (hasPath_) UpdateRemaining();
  }
  if (updateRotation) {
    const Vec3 facing = Flat(velocity_);
    // Below this speed the direction is too uncertain to turn to, so a halted agent keeps its
    // heading.
    if (glm::length(facing) > 0.01f) {
      const Quat want = math::LookRotation(glm::normalize(facing));
      transform.SetRotation(math::RotateTowards(transform.Rotation(), want, angularSpeed * dt));
    }
  }
}

}  // namespace pt
