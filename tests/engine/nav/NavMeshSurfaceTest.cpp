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

}  // namespace
}  // namespace pt::test
