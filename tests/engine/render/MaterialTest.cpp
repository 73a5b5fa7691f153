/*
 * Checks materials, renderers built from scene data, and primitive meshes. Renderers start on a
 * shared material; GetMaterial gives a renderer its own copy on first use, while GetSharedMaterial
 * looks without copying, and the tests lean on that difference. Bad scene data is judged by what
 * reaches the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

struct Tiles : ::testing::Test {
  Engine engine{test::HeadlessConfig()};
  MaterialRef shared = std::make_shared<Material>();
  MeshRenderer* MakeTile(const std::string& name) {
    auto* r = engine.CreateObject(name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    return r;
  }
};

// Each tile changes only its own copy: colour, texture offset and scale.
TEST_F(Tiles, OwnMaterialCopiesAreIsolated) {
  // 2 x 2 pixels of 4 bytes each, hence 16.
  shared->mainTexture = Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
  MeshRenderer* a = MakeTile("A");
  MeshRenderer* b = MakeTile("B");
  MeshRenderer* c = MakeTile("C");

  a->GetMaterial().SetColor("_Color", Vec4(0, 1, 0, 1));
  a->GetMaterial().mainTextureOffset = Vec2(0.25f, 0.5f);
  // The first GetMaterial call on b copies the shared material, so a's green must not show up in
  // it.
  b->GetMaterial().mainTextureScale = Vec2(0.25f, 0.5f);

  EXPECT_EQ(a->GetMaterial().GetColor("_Color"), Vec4(0, 1, 0, 1));
  EXPECT_EQ(a->GetMaterial().mainTextureOffset, Vec2(0.25f, 0.5f));
  EXPECT_EQ(b->GetMaterial().GetColor("_Color"), Vec4(1));
  EXPECT_EQ(b->GetMaterial().mainTextureOffset, Vec2(0));
  EXPECT_EQ(b->GetMaterial().mainTextureScale, Vec2(0.25f, 0.5f));
  // The untouched tile and the shared material are as they were; copies keep the picture.
  EXPECT_EQ(c->GetSharedMaterial(), shared);
  EXPECT_EQ(shared->color, Vec4(1));
  EXPECT_EQ(shared->mainTextureScale, Vec2(1));
  EXPECT_EQ(a->GetMaterial().mainTexture, shared->mainTexture);
  // Asking again gives the same copy, not a fresh one.
  EXPECT_EQ(&a->GetMaterial(), &a->GetMaterial());
  EXPECT_TRUE(a->OwnsMaterial());
  // c was read only through GetSharedMaterial; GetMaterial would have given it a copy and made
  // this fail.
  EXPECT_FALSE(c->OwnsMaterial());
}

// Copying an object whose material was given a run-time picture keeps that picture, and the
// copy's own material is then independent of the original's.
TEST_F(Tiles, InstantiatedCopiesKeepRuntimeTexturesAndSplitOnWrite) {
  MeshRenderer* original = MakeTile("Piece");
  original->GetMaterial().mainTexture = Texture::FromPixels(1, 1, {10, 20, 30, 255});
  // Held so the checks after Instantiate can ask for this very texture: it was made from pixels,
  // with no file to load it from again.
  TextureRef picture = original->GetMaterial().mainTexture;

  GameObject* copy = engine.Instantiate(original->GetGameObject());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  // Read through the shared getter, so the picture is seen before the first write gives the copy
  // its own material.
  EXPECT_EQ(copied->GetSharedMaterial()->mainTexture, picture);
  copied->GetMaterial().mainTextureOffset = Vec2(0.5f, 0);
  EXPECT_EQ(original->GetMaterial().mainTextureOffset, Vec2(0));
  EXPECT_EQ(copied->GetMaterial().mainTexture, picture);
}

TEST(MaterialData, SceneDataBuildsRenderersAndReportsBadFields) {
  test::LogCapture log;
  Engine engine(test::HeadlessConfig());
  // Ball and Tri are good data. Bad has one vertex but uses indices 1 and 2, and misspells a key;
  // Odd asks for a mesh that does not exist.
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Ball", "components": [{"type": "MeshRenderer", "fields": {
      "mesh": "Sphere", "sortingOrder": 3,
      "material": {"color": "#7BC35B", "lit": false, "transparent": true, "offset": [0.5, 0]}}}]},
    {"name": "Tri", "components": [{"type": "MeshRenderer", "fields": {
      "mesh": {"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 2, 1]}}}]},
    {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {
      "mesh": {"vertices": [[0,0,0]], "triangles": [0, 1, 2]},
      "material": {"colour": "#FFFFFF"}}}]},
    {"name": "Odd", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Teapot"}}]}
  ]})");
  Scene& target = *engine.ActiveScene();
  // Bad fields do not stop the build: Odd comes after Bad, and its message is expected too.
  SceneLoader(engine).BuildScene(scene, "test.json", target);

  auto* ball = engine.FindObject("Ball")->GetComponent<MeshRenderer>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->mesh, Mesh::Primitive(PrimitiveType::Sphere));
  EXPECT_EQ(ball->sortingOrder, 3);
  ASSERT_NE(ball->GetSharedMaterial(), nullptr);
  // 0xC3 is 195, so green is 195 / 255 = 0.765: the hex value is scaled straight, with no gamma
  // step.
  EXPECT_NEAR(ball->GetSharedMaterial()->color.g, 0xC3 / 255.0f, 1e-4);
  EXPECT_FALSE(ball->GetSharedMaterial()->lit);
  EXPECT_TRUE(ball->GetSharedMaterial()->transparent);
  EXPECT_EQ(ball->GetSharedMaterial()->mainTextureOffset, Vec2(0.5f, 0));

  auto* tri = engine.FindObject("Tri")->GetComponent<MeshRenderer>();
  ASSERT_NE(tri->mesh, nullptr);
  EXPECT_EQ(tri->mesh->triangles.size(), 3u);
  EXPECT_EQ(tri->mesh->boundsMax, Vec3(1, 1, 0));

  EXPECT_TRUE(log.Contains("outside the 1 vertices")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("unknown material key 'colour'"));
  EXPECT_TRUE(log.Contains("unknown mesh 'Teapot'"));
  EXPECT_TRUE(log.Contains("Bad"));
}

TEST(Meshes, PrimitivesAreClosedAndFaceOutwards) {
  // Plane is left out because it is flat: the centre lies in its faces, so the dot product below
  // would be 0.
  for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                             PrimitiveType::Cylinder, PrimitiveType::Cone}) {
    MeshRef m = Mesh::Primitive(type);
    std::string error;
    ASSERT_TRUE(m->Validate(error)) << m->name << ": " << error;
    Vec3 centre = (m->boundsMin + m->boundsMax) * 0.5f;
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
      Vec3 faceCentre = (m->vertices[m->triangles[i]] + m->vertices[m->triangles[i + 1]] +
                         m->vertices[m->triangles[i + 2]]) /
                        3.0f;
      // These shapes are convex, so seen from the centre a face lies on the side its outward
      // normal points to. On the box's +x side the face centre has x 0.5 and the normal is (1, 0,
      // 0), giving 0.5; an inward normal would give -0.5.
      ASSERT_GT(glm::dot(m->normals[m->triangles[i]], faceCentre - centre), 0) << m->name;
    }
  }
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box)->boundsMax, Vec3(0.5f));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->boundsMax, Vec3(5, 0, 5));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cylinder)->boundsMax.y, 1);
}

}  // namespace
}  // namespace pt
