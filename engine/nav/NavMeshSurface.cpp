/*
 * Turns colliders into a navigation mesh and hands it to the navigation service. BuildNavMesh
 * gathers and clips geometry on the calling thread, Cut makes the mesh there or on a worker, and
 * Install swaps it in. A background result waits in pending_ until Update, another build or
 * FinishBuild collects it. mesh_ outlives disabling, so enabling again needs no rebuild.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavColliderGeometry.h"
#include "engine/nav/NavigationService.h"

namespace pt {

// BuildNavMesh is overloaded, so the cast is needed to pick the version without arguments.
void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("center", &NavMeshSurface::center)
      .Field("size", &NavMeshSurface::size)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Field("buildOnAwake", &NavMeshSurface::buildOnAwake)
      .Field("buildInBackground", &NavMeshSurface::buildInBackground)
      .Method("BuildNavMesh",
              static_cast<bool (NavMeshSurface::*)()>(&NavMeshSurface::BuildNavMesh));
}

PT_REGISTER_COMPONENT(NavMeshSurface);

NavBuildSettings NavMeshSurface::BuildSettings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentClimb = agentClimb;
  s.agentSlope = agentSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  return s;
}

void NavMeshSurface::Awake() {
  if (buildOnAwake) BuildNavMesh();
}

bool NavMeshSurface::BuildNavMesh() {
  return BuildNavMesh(NavGeometry{});
}

bool NavMeshSurface::BuildNavMesh(const NavGeometry& extra) {
  std::vector<GameObject*> objects;
  if (collectObjects == NavCollectObjects::Children) {
    // Walks the hierarchy with an explicit stack, starting with the surface's own object.
    std::vector<Transform*> open{&GetTransform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      objects.push_back(&t->GetGameObject());
      for (Transform* child : t->Children()) open.push_back(child);
    }
  } else {
    // Volume also starts from the whole scene and is clipped further down.
    Scene* scene = GetGameObject().GetScene();
    for (GameObject* o : GetEngine().AllObjects())
      if (o->GetScene() == scene) objects.push_back(o);
  }
  NavGeometry geometry;
  // The default mask of -1 becomes a value with all 32 bits set.
  GatherColliderGeometry(objects, static_cast<uint32_t>(layerMask), geometry);
  // Appended before the clipping, so with Volume the extra geometry is cut to the box too.
  geometry.Append(extra);
  NavBuildSettings settings = BuildSettings();
  if (collectObjects == NavCollectObjects::Volume) {
    // The box's world bounds: its eight corners through the surface's transform.
    const Mat4 toWorld = GetTransform().LocalToWorldMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    // Each bit of k picks a side on one axis: k = 5 is +x, -y, +z, which for size 10 around zero
    // is (5, -5, 5). A turned box gets larger bounds: at 45 degrees about y, 10 wide becomes about
    // 14.1.
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner =
          center + size * 0.5f * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const Vec3 w = Vec3(toWorld * Vec4(corner, 1));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    geometry = geometry.Inside(lo, hi);
  }

  // One build at a time: a newer one replaces the result of an older one.
  if (pending_.valid()) FinishBuild();
  // The task owns its geometry and a copy of the settings, and Cut is static, so later edits to
  // the component cannot reach a running build.
  if (buildInBackground) {
    pending_ = std::async(std::launch::async, [geometry = std::move(geometry), settings] {
      return Cut(geometry, settings);
    });
    // A build begun at frame 100 is due in the Update of frame 104.
    pendingFrame_ = GetEngine().GetTime().FrameCount() + kBackgroundFrames;
    return true;
  }
  return Install(Cut(geometry, settings));
}

NavMeshSurface::Built NavMeshSurface::Cut(const NavGeometry& geometry,
                                          const NavBuildSettings& settings) {
  Built built;
  built.mesh = std::make_shared<NavMesh>();
  // A null mesh is how Install recognises failure; the reason travels in error.
  if (!built.mesh->Build(geometry, settings, built.error)) built.mesh.reset();
  return built;
}

bool NavMeshSurface::Install(Built built) {
  if (!built.mesh) {
    Log::Error("NavMeshSurface on '" + GetGameObject().Path() +
               "': no navigation mesh built: " + built.error);
    return false;
  }
  auto* service = &GetEngine().GetService<NavigationService>();
  // The service finds meshes by pointer, so the old one must leave before mesh_ is overwritten.
  // While the surface is disabled the new mesh is only stored, and OnEnable adds it.
  if (mesh_) service->RemoveMesh(mesh_);
  mesh_ = std::move(built.mesh);
  if (IsActiveAndEnabled()) service->AddMesh(mesh_);
  return true;
}

bool NavMeshSurface::FinishBuild() {
  if (!pending_.valid()) return false;
  // get() blocks until the worker is done, rethrows what it threw, and empties the future, so
  // BuildPending turns false even when Install fails.
  return Install(pending_.get());
}

void NavMeshSurface::Update() {
  // The test is >= so that a due frame without an Update is made up for by a later one.
  if (pending_.valid() && GetEngine().GetTime().FrameCount() >= pendingFrame_) FinishBuild();
}

void NavMeshSurface::OnEnable() {
  // Install may have added this mesh already; AddMesh ignores duplicates.
  if (mesh_) GetEngine().GetService<NavigationService>().AddMesh(mesh_);
}

void NavMeshSurface::OnDisable() {
  if (auto* service = NavigationService::Find(GetEngine()); service && mesh_)
    service->RemoveMesh(mesh_);
}

void NavMeshSurface::OnDestroy() {
  // A build still running only touches its own data: wait for it and drop the result.
  if (pending_.valid()) pending_.wait();
  // Releasing the future without Install keeps a destroyed surface from adding a mesh.
  pending_ = {};
  if (auto* service = NavigationService::Find(GetEngine()); service && mesh_)
    service->RemoveMesh(mesh_);
}

}  // namespace pt
