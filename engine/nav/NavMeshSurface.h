#pragma once
#include <future>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace pt {

enum class NavCollectObjects { Scene = 0, Children = 1, Volume = 2 };

// Builds a navigation mesh from the static colliders of its scene (or of its own hierarchy, or
// of the scene inside the box `center`/`size` in the surface's space) whose layer is in
// `layerMask`, when it is created: a scene's creation hooks run once every
// object of the scene exists, so the whole scene is taken. The mesh serves agents while the
// surface is enabled. Agent sizes here are those the mesh is cut for.
//
// With `buildInBackground` the colliders are still read at once, but the mesh is cut on worker
// threads while the scene runs: the load does not wait for it, agents stay off the mesh (and
// get no paths) until it is ready, and the surface puts it in place in the Update of the
// `kBackgroundFrames`-th frame after the build began, waiting for it there if it is late, so
// that every run (windowed, headless, a replay) gets the mesh at the same frame.
class NavMeshSurface : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  int layerMask = -1;  // every layer
  NavCollectObjects collectObjects = NavCollectObjects::Scene;
  // With `Volume`: the box, in the surface's space, that the mesh stays inside. Colliders
  // reaching into it are taken (large ones, such as a town-wide terrain, only where they are
  // inside) and only the tiles over it are cut.
  Vec3 center{0};
  Vec3 size{10};
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  int tileSize = 64;
  bool buildOnAwake = true;
  bool buildInBackground = false;

  static constexpr int kBackgroundFrames = 4;

  // Rebuilds from the colliders now, adding `extra` geometry (tests and tools). False, with an
  // error line, when nothing walkable was found; the previous mesh then stays. In the
  // background it only starts the build (true), and a failure is reported when it ends.
  bool BuildNavMesh();
  bool BuildNavMesh(const NavGeometry& extra);
  // A background build is running or done but not yet put in place.
  bool BuildPending() const { return pending_.valid(); }
  // Waits for a background build and puts its mesh in place; false when none was pending or
  // it failed.
  bool FinishBuild();
  const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }
  NavBuildSettings BuildSettings() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  static void Reflect(TypeBuilder<NavMeshSurface>& t);

 private:
  struct Built {
    std::shared_ptr<NavMesh> mesh;
    std::string error;
  };
  static Built Cut(const NavGeometry& geometry, const NavBuildSettings& settings);
  bool Install(Built built);

  std::shared_ptr<NavMesh> mesh_;
  std::future<Built> pending_;
  int64_t pendingFrame_ = 0;  // the frame whose Update puts a background build in place
};

}  // namespace pt
