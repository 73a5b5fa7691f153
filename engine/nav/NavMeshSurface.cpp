#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavColliderGeometry.h"
#include "engine/nav/NavigationService.h"

namespace pt {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Field("buildOnAwake", &NavMeshSurface::buildOnAwake)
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
    std::vector<Transform*> open{&GetTransform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      objects.push_back(&t->GetGameObject());
      for (Transform* child : t->Children()) open.push_back(child);
    }
  } else {
    Scene* scene = GetGameObject().GetScene();
    for (GameObject* o : GetEngine().AllObjects())
      if (o->GetScene() == scene) objects.push_back(o);
  }
  NavGeometry geometry;
  GatherColliderGeometry(objects, static_cast<uint32_t>(layerMask), geometry);
  geometry.Append(extra);

  auto mesh = std::make_shared<NavMesh>();
  std::string error;
  if (!mesh->Build(geometry, BuildSettings(), error)) {
    Log::Error("NavMeshSurface on '" + GetGameObject().Path() +
               "': no navigation mesh built: " + error);
    return false;
  }
  auto* service = &GetEngine().GetService<NavigationService>();
  if (mesh_) service->RemoveMesh(mesh_);
  mesh_ = std::move(mesh);
  if (IsActiveAndEnabled()) service->AddMesh(mesh_);
  return true;
}

void NavMeshSurface::OnEnable() {
  if (mesh_) GetEngine().GetService<NavigationService>().AddMesh(mesh_);
}

void NavMeshSurface::OnDisable() {
  if (auto* service = NavigationService::Find(GetEngine()); service && mesh_)
    service->RemoveMesh(mesh_);
}

void NavMeshSurface::OnDestroy() {
  if (auto* service = NavigationService::Find(GetEngine()); service && mesh_)
    service->RemoveMesh(mesh_);
}

}  // namespace pt
