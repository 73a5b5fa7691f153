#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

// A piece of ground given as data, the way the town's terrain gives its patches: a named mesh
// on the root, another on a child.
constexpr const char* kGround = R"({"object": {"name": "Ground", "components": [
  {"type": "MeshRenderer", "fields": {"mesh": {"name": "Patch",
    "vertices": [[0,0,0],[0,0.5,4],[4,1,4],[4,0,0]], "triangles": [0,1,2,0,2,3],
    "uv": [[0,0],[0,1],[1,1],[1,0]]}}}],
  "children": [{"name": "Hill", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": {"name": "HillTop",
      "vertices": [[0,0,0],[1,2,1],[2,0,0],[1,0,2]], "triangles": [0,1,2,2,1,3,3,1,0]}}}]}]}})";

void ExpectSameMesh(const MeshRef& copy, const MeshRef& original) {
  ASSERT_TRUE(copy && original);
  EXPECT_EQ(copy->name, original->name);
  EXPECT_EQ(copy->vertices, original->vertices);
  EXPECT_EQ(copy->normals, original->normals);
  EXPECT_EQ(copy->uv, original->uv);
  EXPECT_EQ(copy->triangles, original->triangles);
  EXPECT_EQ(copy->boundsMin, original->boundsMin);
  EXPECT_EQ(copy->boundsMax, original->boundsMax);
}

MeshRef MeshOf(const GameObject* go) {
  const auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
  return r ? r->mesh : nullptr;
}

struct MeshClone : ::testing::Test {
  Engine engine{test::HeadlessConfig()};
  test::LogCapture log;
};

TEST_F(MeshClone, DataMeshesFromAFileSurviveACopy) {
  SceneLoader loader(engine);
  GameObject* ground = loader.BuildTemplate(nlohmann::json::parse(kGround), "Ground.json", nullptr,
                                            nullptr, nullptr);
  ASSERT_NE(ground, nullptr);
  GameObject* hill = engine.FindObject("Ground/Hill");
  ASSERT_NE(hill, nullptr);
  ASSERT_EQ(MeshOf(ground)->triangles.size(), 6u);

  GameObject* copy = engine.Instantiate(*ground);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  ExpectSameMesh(MeshOf(copy), MeshOf(ground));
  Transform* copiedHill = copy->GetTransform().Find("Hill");
  ASSERT_NE(copiedHill, nullptr);
  ExpectSameMesh(MeshOf(&copiedHill->GetGameObject()), MeshOf(hill));
  // A copy of the copy is the same again (nothing drifts when written out twice).
  GameObject* second = engine.Instantiate(*copy);
  ASSERT_NE(second, nullptr);
  ExpectSameMesh(MeshOf(second), MeshOf(ground));
}

TEST_F(MeshClone, PrimitivesStaySharedAndMeshesMadeInCodeKeepTheirShading) {
  // A mesh built in code with its own (smooth) normals, named like a primitive on purpose: the
  // copy must keep this mesh, not turn it into the cube or flatten its shading.
  auto made = std::make_shared<Mesh>();
  made->name = "Box";
  made->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  made->normals = {{0, 0, -1}, {0.6f, 0, -0.8f}, {0, 0.6f, -0.8f}, {0.6f, 0.6f, -0.53f}};
  made->triangles = {0, 2, 1, 1, 2, 3};
  made->RecalculateBounds();

  struct Case {
    const char* what;
    MeshRef mesh;
  };
  const Case cases[] = {{"primitive", Mesh::Primitive(PrimitiveType::Sphere)},
                        {"made in code", made},
                        {"none", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = engine.CreateObject(c.what);
    go->AddComponent<MeshRenderer>()->SetMesh(c.mesh);
    GameObject* copy = engine.Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    MeshRef copied = MeshOf(copy);
    if (!c.mesh) {
      EXPECT_EQ(copied, nullptr);
    } else if (c.mesh == Mesh::Primitive(PrimitiveType::Sphere)) {
      EXPECT_EQ(copied, c.mesh);  // the one shared primitive, not a copy of its data
    } else {
      ExpectSameMesh(copied, c.mesh);
    }
  }
}

// The key a copy writes only stands for a mesh that is still alive; once it is gone the data
// reads as a clear error and the renderer keeps its default mesh.
TEST_F(MeshClone, AKeyOfAMeshThatIsGoneIsAnError) {
  struct NoObjects : DumpContext {
    Json ObjectRef(const GameObject*) override { return nullptr; }
  } dump;
  auto made = std::make_shared<Mesh>();
  made->name = "Gone";
  made->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  made->triangles = {0, 1, 2};
  Json written = FieldTraits<MeshRef>::Write(made, dump);
  made.reset();

  Json data = {{"object", {{"name", "Again"}, {"components", Json::array()}}}};
  data["object"]["components"].push_back(
      {{"type", "MeshRenderer"}, {"fields", {{"mesh", written}}}});
  SceneLoader loader(engine);
  GameObject* again = loader.BuildTemplate(data, "Again.json", nullptr, nullptr, nullptr);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("mesh 'Gone' is no longer loaded"), std::string::npos);
  EXPECT_EQ(MeshOf(again), Mesh::Primitive(PrimitiveType::Box));
}

}  // namespace
}  // namespace pt
