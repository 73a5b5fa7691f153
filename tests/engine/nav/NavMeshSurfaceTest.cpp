#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/nav/NavWorld.h"

namespace pt::test {
namespace {

// A yard: ground, a wall from z = -15 to z = 8 at x = 0, and things the mesh must not take in.
// The agent comes before the surface in the file: it finds its place once the mesh is built.
const char* kYard = R"({"objects": [
  {"name": "Dog", "position": [-5, 0, 0], "components": [
    {"type": "NavMeshAgent", "fields": {"stoppingDistance": 0.5}},
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
  {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"layerMask": 1}}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Wall", "position": [0, 1, -3.5], "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 2, 23]}}]},
  {"name": "Crate", "position": [-5, 0.5, 4], "components": [
    {"type": "BoxCollider", "fields": {"size": [3, 1, 3]}}, {"type": "Rigidbody"}]},
  {"name": "Zone", "position": [-5, 1, -5], "components": [
    {"type": "BoxCollider", "fields": {"size": [3, 2, 3], "isTrigger": true}}]},
  {"name": "Ghost", "layer": 3, "position": [-9, 1, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [3, 2, 3]}}]},
  {"name": "Shed", "position": [8, 0, -8], "scale": [2, 1, 2], "components": [
    {"type": "BoxCollider", "fields": {"center": [0, 1.5, 0], "size": [2, 3, 2]}}]}
]})";

TEST(NavMeshSurfaceTest, BuildsFromTheStaticCollidersOfItsSceneWhenLoaded) {
  NavWorld w;
  LogCapture log;
  SceneLoader loader(w.engine);
  ASSERT_TRUE(
      loader.BuildScene(nlohmann::json::parse(kYard), "Yard.json", *w.engine.ActiveScene()));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  auto* surface = w.engine.FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->Mesh());
  const NavMesh& mesh = *surface->Mesh();
  Vec3 hit;
  // Dynamic bodies, triggers, other layers and the agent itself leave the floor free.
  for (Vec3 p : {Vec3(-5, 0, 4), Vec3(-5, 0, -5), Vec3(-9, 0, 0), Vec3(-5, 0, 0)})
    EXPECT_TRUE(mesh.SamplePosition(p, 0.3f, hit)) << p.x << "," << p.z;
  // The scaled shed (4 x 3 x 4 at x = 8, z = -8) is solid; its roof is walkable.
  EXPECT_FALSE(mesh.SamplePosition(Vec3(8, 0, -8), 0.5f, hit));
  EXPECT_TRUE(mesh.SamplePosition(Vec3(8, 3, -8), 0.5f, hit));
  EXPECT_FALSE(mesh.SamplePosition(Vec3(9.8f, 0, -8), 0.3f, hit));

  auto* agent = w.engine.FindObjectOfType<NavMeshAgent>();
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, 0)));
  ASSERT_TRUE(w.RunUntil([&] { return !agent->PathPending() && agent->Velocity() == Vec3(0); }));
  EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), Vec3(5, 0, 0)), 0.5f, 0.1f);
}

// The agent sizes in a surface's scene data shape the mesh: a probe 0.6 m from a wall (radius),
// under a table 1.5 m high (height), up a 0.7 m step (climb) and on a 30 degree ramp (slope).
TEST(NavMeshSurfaceTest, AgentSizesComeFromTheSceneData) {
  struct Case {
    const char* fields;
    bool besideWall, underTable, upTheStep, onRamp;
  };
  const Case cases[] = {
      {R"({})", false, false, false, true},
      {R"({"agentRadius": 0.2})", true, false, false, true},
      {R"({"agentHeight": 1.0})", false, true, false, true},
      {R"({"agentClimb": 0.8})", false, false, true, true},
      {R"({"agentSlope": 20})", false, false, false, false},
  };
  for (const Case& c : cases) {
    const std::string scene = std::string(R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": )") +
                              c.fields +
                              R"(}]},
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
      {"name": "Wall", "position": [0, 1, -10], "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 2, 1]}}]},
      {"name": "Table", "position": [8, 1.75, 8], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 0.5, 4]}}]},
      {"name": "Step", "position": [-8, 0.35, 8], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 0.7, 4]}}]},
      {"name": "Ramp", "position": [8, 3, 0], "euler": [0, 0, 30], "components": [
        {"type": "BoxCollider", "fields": {"size": [6, 0.2, 3]}}]}
    ]})";
    NavWorld w;
    LogCapture log;
    SceneLoader loader(w.engine);
    ASSERT_TRUE(
        loader.BuildScene(nlohmann::json::parse(scene), "Sizes.json", *w.engine.ActiveScene()));
    auto* surface = w.engine.FindObjectOfType<NavMeshSurface>();
    ASSERT_TRUE(surface && surface->Mesh()) << c.fields;
    const NavMesh& mesh = *surface->Mesh();
    auto on = [&](const Vec3& p) {
      NavMesh::PolyRef ref;
      Vec3 nearest;
      return mesh.FindNearest(p, Vec3(0.05f, 0.5f, 0.05f), ref, nearest) &&
             FlatDistance(nearest, p) < 0.02f;
    };
    EXPECT_EQ(on(Vec3(0, 0, -8.9f)), c.besideWall) << c.fields;
    EXPECT_EQ(on(Vec3(8, 0, 8)), c.underTable) << c.fields;
    EXPECT_EQ(on(Vec3(8, 3.1f, 0)), c.onRamp) << c.fields;
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vec3(-8, 0, 0), Vec3(-8, 0.7f, 8), path)) << c.fields;
    EXPECT_EQ(path.complete, c.upTheStep) << c.fields;
  }
}

TEST(NavMeshSurfaceTest, BackgroundBuildLeavesAgentsOffTheMeshUntilItIsReady) {
  NavWorld w;
  LogCapture log;
  std::string yard = kYard;
  yard.replace(yard.find(R"("layerMask": 1)"), 14, R"("layerMask": 1, "buildInBackground": true)");
  SceneLoader loader(w.engine);
  ASSERT_TRUE(loader.BuildScene(nlohmann::json::parse(yard), "Yard.json", *w.engine.ActiveScene()));
  auto* surface = w.engine.FindObjectOfType<NavMeshSurface>();
  auto* agent = w.engine.FindObjectOfType<NavMeshAgent>();
  // The load is over before the mesh: the agent waits off it and is refused paths.
  EXPECT_TRUE(surface->BuildPending());
  EXPECT_FALSE(surface->Mesh());
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(5, 0, 0)));

  ASSERT_TRUE(surface->FinishBuild());
  EXPECT_FALSE(surface->BuildPending());
  EXPECT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, 0)));
  ASSERT_TRUE(w.RunUntil([&] { return !agent->PathPending() && agent->Velocity() == Vec3(0); }));
  EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), Vec3(5, 0, 0)), 0.5f, 0.1f);

  // A failing background build is reported when it ends and keeps the mesh in place; a surface
  // destroyed while building waits for its workers.
  auto first = surface->Mesh();
  surface->agentSlope = 120;
  EXPECT_TRUE(surface->BuildNavMesh());
  EXPECT_FALSE(surface->FinishBuild());
  EXPECT_TRUE(log.Contains("no navigation mesh built: agentSlope"));
  EXPECT_EQ(surface->Mesh(), first);
  surface->agentSlope = 45;
  EXPECT_TRUE(surface->BuildNavMesh());
  w.engine.Destroy(&surface->GetGameObject());
  w.engine.Frame();
}

TEST(NavMeshSurfaceTest, NothingWalkableIsReportedAndTheOldMeshStays) {
  NavWorld w;
  LogCapture log;
  GameObject* go = w.engine.CreateObject("Nav");
  auto* surface = go->AddComponent<NavMeshSurface>();  // builds at once: the scene is empty
  EXPECT_FALSE(surface->Mesh());
  EXPECT_TRUE(log.Contains("NavMeshSurface on 'Nav': no navigation mesh built: no geometry"));
  ASSERT_TRUE(surface->BuildNavMesh(NavWorld::Floor()));
  auto first = surface->Mesh();
  EXPECT_EQ(w.Nav().Meshes().size(), 1u);
  surface->agentSlope = 120;
  EXPECT_FALSE(surface->BuildNavMesh(NavWorld::Floor()));
  EXPECT_TRUE(log.Contains("agentSlope"));
  EXPECT_EQ(surface->Mesh(), first);
  surface->SetEnabled(false);
  EXPECT_TRUE(w.Nav().Meshes().empty());
}

TEST(NavMeshSurfaceTest, VolumeKeepsTheMeshInsideItsBoxAndABackgroundBuildLandsOnAFixedFrame) {
  NavWorld w;
  // One big ground (a town-wide terrain) and a box on it outside the volume.
  GameObject* ground = w.engine.CreateObject("Ground");
  ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(120, 1, 120);
  GameObject* go = w.engine.CreateObject("Woods");
  go->GetTransform().SetPosition(Vec3(-30, 0, -30));
  auto* surface = go->AddComponent<NavMeshSurface>();
  surface->buildOnAwake = false;
  surface->collectObjects = NavCollectObjects::Volume;
  surface->center = Vec3(0, 2, 0);
  surface->size = Vec3(20, 10, 16);
  surface->buildInBackground = true;
  ASSERT_TRUE(surface->BuildNavMesh());
  const int64_t start = w.engine.GetTime().FrameCount();
  while (surface->BuildPending()) w.engine.Frame();
  // At the same frame in every run, however fast the workers were.
  EXPECT_EQ(w.engine.GetTime().FrameCount() - start, NavMeshSurface::kBackgroundFrames);
  ASSERT_TRUE(surface->Mesh());
  const NavMesh& mesh = *surface->Mesh();
  // Walkable inside the box (x -40..-20, z -38..-22), less the agents' radius, nowhere else.
  struct Case {
    Vec3 at;
    bool walkable;
  };
  for (const Case& c :
       {Case{Vec3(-30, 0, -30), true}, Case{Vec3(-21, 0, -23), true}, Case{Vec3(-39, 0, -37), true},
        Case{Vec3(-18.5f, 0, -30), false}, Case{Vec3(-30, 0, -20.5f), false},
        Case{Vec3(0, 0, 0), false}, Case{Vec3(-41.5f, 0, -30), false}}) {
    Vec3 hit;
    EXPECT_EQ(mesh.SamplePosition(c.at, 0.3f, hit), c.walkable) << c.at.x << " " << c.at.z;
  }

  // A volume with nothing in it builds nothing and says so.
  LogCapture log;
  surface->buildInBackground = false;
  surface->center = Vec3(0, 50, 0);
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_TRUE(log.Contains("no navigation mesh built"));
}

}  // namespace
}  // namespace pt::test
