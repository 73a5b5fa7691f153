/*
 * Builds navigation meshes from small shapes made in code and checks what comes out: refused
 * input, paths, dropped and kept floors, surface heights and triangle winding. Some tests go
 * through NavWorld, which also hands the mesh to the engine's service, and the others call Build
 * directly to see its error text.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/nav/NavWorld.h"

namespace pt::test {
namespace {

TEST(NavMeshTest, BadInputIsRefusedWithAReason) {
  struct Case {
    const char* name;
    NavGeometry geometry;
    NavBuildSettings settings;
    const char* reason;
  };
  NavBuildSettings badSlope;
  badSlope.agentSlope = 95;
  NavBuildSettings badCell;
  badCell.cellSize = 0;
  NavGeometry steep;  // a wall alone: nothing to stand on
  // 1.4 radians is about 80 degrees, so the plane is nearly upright.
  steep.AddPlane(glm::rotate(Mat4(1.0f), 1.4f, Vec3(1, 0, 0)), Vec3(0), Vec2(10, 10));
  Case cases[] = {
      {"empty", NavGeometry{}, NavBuildSettings{}, "no geometry"},
      {"slope", NavWorld::Floor(), badSlope, "agentSlope"},
      {"cell", NavWorld::Floor(), badCell, "cellSize"},
      {"nothing walkable", steep, NavBuildSettings{}, "no walkable surface"},
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.Build(c.geometry, c.settings, error)) << c.name;
    // The reason is only a part of the message, so the wording around it may change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(mesh.Built()) << c.name;
  }
}

TEST(NavMeshTest, PathGoesAroundAWall) {
  NavWorld w;
  NavGeometry g = NavWorld::Floor();
  // From z = -15 to z = 8: the only way past is beyond z = 8.
  NavWorld::Wall(g, Vec3(0, 0, -3.5f), Vec3(1, 2, 23));
  auto mesh = w.Build(g);
  NavPath path;
  ASSERT_TRUE(mesh->CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
  EXPECT_TRUE(path.complete);
  // A straight path has two corners, start and end; a third proves a bend.
  ASSERT_GE(path.corners.size(), 3u);
  float maxZ = -100;
  for (const Vec3& c : path.corners) maxZ = std::max(maxZ, c.z);
  EXPECT_GT(maxZ, 8.0f);
  // The shortest way by the wall's end at z = 8 is 2 * sqrt(25 + 64), about 18.9, against 10
  // straight through.
  EXPECT_GT(path.length, 2 * std::sqrt(25.0f + 64.0f) - 0.5f);
  EXPECT_NEAR(path.corners.back().x, 5.0f, 0.05f);
}

TEST(NavMeshTest, FloorInsideAClosedBuildingIsDroppedButItsRoofStays) {
  NavWorld w;
  NavGeometry g = NavWorld::Floor();
  NavWorld::Wall(g, Vec3(0, 0, 0), Vec3(8, 3, 8));
  auto mesh = w.Build(g);
  Vec3 hit;
  // The 1 m search reaches neither the roof 3 m up nor the open floor, which starts 4 m away.
  EXPECT_FALSE(mesh->SamplePosition(Vec3(0, 0, 0), 1.0f, hit));
  ASSERT_TRUE(mesh->SamplePosition(Vec3(0, 3, 0), 0.5f, hit));
  EXPECT_NEAR(hit.y, 3.0f, 0.3f);
  EXPECT_TRUE(mesh->SamplePosition(Vec3(10, 0, 0), 0.5f, hit));
}

// Agents stand at the mesh's height: the ground, and a platform top at any other height,
// come out within half a cell height of where they are, not hovering a cell above.
TEST(NavMeshTest, MeshHeightsMatchTheGround) {
  for (float ground : {0.0f, 0.37f, 1.05f, -2.3f}) {
    NavGeometry g;
    g.AddPlane(Mat4(1.0f), Vec3(0, ground, 0), Vec2(20, 20));
    const float top = ground + 1.23f;
    // The box fills the space from ground to top: for ground 0.37 the top is 1.60, the centre
    // 0.985 and the height 1.23.
    g.AddBox(Mat4(1.0f), Vec3(5, (ground + top) * 0.5f, 5), Vec3(6, top - ground, 6));
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
    Vec3 hit;
    ASSERT_TRUE(mesh.SamplePosition(Vec3(-5, ground, -5), 0.5f, hit)) << ground;
    EXPECT_NEAR(hit.y, ground, 0.02f) << ground;
    ASSERT_TRUE(mesh.SamplePosition(Vec3(5, top, 5), 0.5f, hit)) << ground;
    EXPECT_NEAR(hit.y, top, 0.5f * NavBuildSettings{}.cellHeight + 0.01f) << ground;
  }
}

TEST(NavMeshTest, MeshTrianglesWalkWhateverTheirWinding) {
  const std::vector<Vec3> verts = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // The same square split into two triangles, with normals along +y in the first list and -y in
  // the second.
  const std::vector<int> up = {0, 3, 2, 0, 2, 1}, down = {0, 1, 2, 0, 2, 3};
  for (const auto* tris : {&up, &down}) {
    NavGeometry g;
    EXPECT_EQ(g.AddTriangles(verts, *tris, Mat4(1.0f)), 0);
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
    Vec3 hit;
    EXPECT_TRUE(mesh.SamplePosition(Vec3(3, 0, 3), 0.5f, hit));
  }
  NavGeometry g;
  const std::vector<int> broken = {0, 1, 7};
  // Index 7 is past the four vertices, so the triangle is left out and counted in the return
  // value.
  EXPECT_EQ(g.AddTriangles(verts, broken, Mat4(1.0f)), 1);
  EXPECT_EQ(g.TriangleCount(), 0);
}

}  // namespace
}  // namespace pt::test
