// Navigation: path queries on a town-sized mesh through our wrapper, against the same Detour
// calls made directly and against a straight-line distance; and the time to build that mesh.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavColliderGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

namespace {

using pt::NavGeometry;
using pt::NavMesh;
using pt::Vec3;

// About 240 m square: rolling ground, 8 x 8 blocks of buildings along 8 m streets (the middle
// block left open as a square) and trees along the streets.
NavGeometry Town() {
  NavGeometry g;
  const int n = 121;
  const float cell = 2.0f, half = 120.0f;
  std::vector<Vec3> verts;
  std::vector<int> tris;
  auto height = [](float x, float z) { return 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.04f); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float x = -half + i * cell, z = -half + j * cell;
      verts.emplace_back(x, height(x, z), z);
    }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      int a = j * n + i;
      tris.insert(tris.end(), {a, a + n, a + n + 1, a, a + n + 1, a + 1});
    }
  g.AddTriangles(verts, tris, pt::Mat4(1.0f));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float block = 30.0f, street = 8.0f;
  for (int bz = 0; bz < 8; ++bz)
    for (int bx = 0; bx < 8; ++bx) {
      const float x0 = -half + bx * block + street * 0.5f, z0 = -half + bz * block + street * 0.5f;
      const float inner = block - street;
      if ((bx == 3 || bx == 4) && (bz == 3 || bz == 4)) continue;  // centre square
      for (int q = 0; q < 4; ++q) {
        const float w = inner * 0.5f - 1.0f;
        const float cx = x0 + (q % 2) * inner * 0.5f + inner * 0.25f;
        const float cz = z0 + (q / 2) * inner * 0.5f + inner * 0.25f;
        const float sx = w * (0.6f + 0.4f * unit(rng)), sz = w * (0.6f + 0.4f * unit(rng));
        const float sy = 3.0f + 9.0f * unit(rng);
        g.AddBox(pt::Mat4(1.0f), Vec3(cx, sy * 0.5f - 0.5f, cz), Vec3(sx, sy, sz));
      }
      for (int t = 0; t < 4; ++t)
        g.AddCylinder(pt::Mat4(1.0f), Vec3(x0 - 2.0f, 2.0f, z0 + t * inner / 4), 0.4f, 4.0f, false);
    }
  return g;
}

struct Fixture {
  Fixture() {
    geometry = Town();
    std::string error;
    mesh.Build(geometry, pt::NavBuildSettings{}, error);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> any(-115.0f, 115.0f), near(-25.0f, 25.0f);
    while (pairs.size() < 4096) {
      Vec3 a, b;
      if (!mesh.SamplePosition(Vec3(any(rng), 0, any(rng)), 2.0f, a)) continue;
      if (!mesh.SamplePosition(a + Vec3(near(rng), 0, near(rng)), 2.0f, b)) continue;
      pairs.emplace_back(a, b);
    }
    while (farPairs.size() < 1024) {
      Vec3 a, b;
      if (!mesh.SamplePosition(Vec3(any(rng), 0, any(rng)), 2.0f, a)) continue;
      if (!mesh.SamplePosition(Vec3(any(rng), 0, any(rng)), 2.0f, b)) continue;
      farPairs.emplace_back(a, b);
    }
  }
  NavGeometry geometry;
  NavMesh mesh;
  std::vector<std::pair<Vec3, Vec3>> pairs, farPairs;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// Plans paths between the given pairs in turn, one a benchmark iteration.
template <typename Pairs>
void RunPathQueries(benchmark::State& state, Fixture& f, const Pairs& pairs) {
  pt::NavPath path;
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    f.mesh.CalculatePath(a, b, path);
    benchmark::DoNotOptimize(path.length);
  }
  state.SetItemsProcessed(state.iterations());
}

// Paths of up to 25 m each way, the range a wandering animal walks.
void Nav_PathQuery(benchmark::State& state) {
  Fixture& f = Shared();
  RunPathQueries(state, f, f.pairs);
  state.counters["polys"] = f.mesh.PolygonCount();
  state.counters["tiles"] = f.mesh.TileCount();
}
BENCHMARK(Nav_PathQuery);

// The same queries as plain Detour calls into fixed arrays.
void Nav_PathQuery_RawDetour(benchmark::State& state) {
  Fixture& f = Shared();
  dtNavMeshQuery* q = f.mesh.Query();
  const dtQueryFilter* filter = &f.mesh.Filter();
  const Vec3 ext = f.mesh.AgentExtents();
  dtPolyRef polys[512];
  float straight[64 * 3];
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = f.pairs[i++ % f.pairs.size()];
    dtPolyRef sr = 0, er = 0;
    float sp[3], ep[3];
    q->findNearestPoly(&a.x, &ext.x, filter, &sr, sp);
    q->findNearestPoly(&b.x, &ext.x, filter, &er, ep);
    int n = 0, corners = 0;
    q->findPath(sr, er, sp, ep, filter, polys, &n, 512);
    if (n > 0) q->findStraightPath(sp, ep, polys, n, straight, nullptr, nullptr, &corners, 64);
    benchmark::DoNotOptimize(corners);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Nav_PathQuery_RawDetour);

// What a query costs when walls are ignored.
void Nav_PathQuery_StraightLine(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = f.pairs[i++ % f.pairs.size()];
    float d = glm::length(b - a);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Nav_PathQuery_StraightLine);

// Paths between any two points of the town.
void Nav_PathQuery_AcrossTown(benchmark::State& state) {
  Fixture& f = Shared();
  RunPathQueries(state, f, f.farPairs);
}
BENCHMARK(Nav_PathQuery_AcrossTown);

// Building the town's mesh, as a scene load does; the argument is the number of threads.
void Nav_TownBuild(benchmark::State& state) {
  const NavGeometry& g = Shared().geometry;
  pt::NavBuildSettings s;
  s.buildThreads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    NavMesh mesh;
    std::string error;
    benchmark::DoNotOptimize(mesh.Build(g, s, error));
  }
  state.counters["triangles"] = g.TriangleCount();
}
BENCHMARK(Nav_TownBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The town scene itself: its static colliders gathered as a surface does at load, then the
// mesh built from them; the argument is the number of threads.
struct TownScene {
  TownScene() {
    pt::Log::SetEcho(false);
    engine.Scenes().LoadSceneNow("Town");
    engine.Frame();
    pt::Log::SetEcho(true);
  }
  std::vector<pt::GameObject*> Objects() {
    std::vector<pt::GameObject*> out;
    for (pt::GameObject* o : engine.AllObjects()) out.push_back(o);
    return out;
  }
  pt::Engine engine{[] {
    pt::EngineConfig c;
    c.headless = true;
    return c;
  }()};
};

void Nav_TownSceneGather(benchmark::State& state) {
  TownScene town;
  const auto objects = town.Objects();
  for (auto _ : state) {
    NavGeometry g;
    pt::GatherColliderGeometry(objects, ~0u, g);
    benchmark::DoNotOptimize(g.TriangleCount());
  }
}
BENCHMARK(Nav_TownSceneGather)->Unit(benchmark::kMillisecond);

void Nav_TownSceneBuild(benchmark::State& state) {
  TownScene town;
  NavGeometry g;
  pt::GatherColliderGeometry(town.Objects(), ~0u, g);
  pt::NavBuildSettings s;
  s.buildThreads = static_cast<int>(state.range(0));
  int polys = 0, tiles = 0;
  Vec3 size(0);
  for (auto _ : state) {
    NavMesh mesh;
    std::string error;
    benchmark::DoNotOptimize(mesh.Build(g, s, error));
    polys = mesh.PolygonCount();
    tiles = mesh.TileCount();
    size = mesh.BoundsMax() - mesh.BoundsMin();
  }
  state.counters["sizeX"] = size.x;
  state.counters["sizeY"] = size.y;
  state.counters["sizeZ"] = size.z;
  state.counters["triangles"] = g.TriangleCount();
  state.counters["solids"] = static_cast<double>(g.Solids().size());
  state.counters["polys"] = polys;
  state.counters["tiles"] = tiles;
}
BENCHMARK(Nav_TownSceneBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// How long a town surface's build holds up the scene load: cut at once (0) against cut in
// the background (1), where the load only waits for the colliders to be read.
void Nav_TownSurfaceLoad(benchmark::State& state) {
  TownScene town;
  auto* surface = town.engine.CreateObject("Nav")->AddComponent<pt::NavMeshSurface>();
  surface->buildInBackground = state.range(0) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.PauseTiming();
    surface->FinishBuild();
    state.ResumeTiming();
  }
}
BENCHMARK(Nav_TownSurfaceLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A swinging door's carving box re-cut every frame (turned 3 degrees each time) in the middle of
// the benchmark town, against a frame where the mesh has nothing to change.
void Nav_DoorSwing(benchmark::State& state) {
  NavMesh& mesh = Shared().mesh;
  const bool swing = state.range(0) != 0;
  NavMesh::ObstacleId id = mesh.AddBoxObstacle(Vec3(0, 0.5f, 0), Vec3(1, 1.5f, 0.1f), 0);
  mesh.Update();
  float yaw = 0;
  for (auto _ : state) {
    if (swing) {
      mesh.RemoveObstacle(id);
      yaw += 3;
      id = mesh.AddBoxObstacle(Vec3(0, 0.5f, 0), Vec3(1, 1.5f, 0.1f), yaw);
    }
    benchmark::DoNotOptimize(mesh.Update());
  }
  mesh.RemoveObstacle(id);
  mesh.Update();
}
BENCHMARK(Nav_DoorSwing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
