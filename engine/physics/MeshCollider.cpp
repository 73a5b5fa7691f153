/*
 * Turns a triangle list into a Bullet mesh shape with the scale baked into its vertices.
 * SetHeightGrid builds such a list and hands it to SetMesh, which stores it, raises the version
 * and marks the collider changed. BuildShape later reads the stored lists and gives null when they
 * hold no usable triangle.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace pt {

namespace {

// A base class and not a member, because bases are constructed in order before members: the
// triangles must exist when the Bullet shape's constructor reads them, and must outlive the shape
// on destruction.
struct MeshStorage {
  std::unique_ptr<btTriangleMesh> mesh;
};

// A triangle mesh shape that owns its triangles and its internal-edge table.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : MeshStorage{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {
    // Records the angles between neighbouring triangles and attaches the table to the shape, so it
    // has to live as long as the shape does.
    btGenerateInternalEdgeInfo(this, &edges_);
  }

 private:
  btTriangleInfoMap edges_;
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  // New vertices in the same number would otherwise leave the signature unchanged.
  version_ += 1;
  MarkChanged();
}

void MeshCollider::SetHeightGrid(const std::vector<float>& heights, int columns, int rows,
                                 float cellSize) {
  // The counts are checked before the product, so a negative one is never converted to a huge
  // size_t.
  if (columns < 2 || rows < 2 || heights.size() != static_cast<size_t>(columns) * rows) {
    Log::Error("MeshCollider::SetHeightGrid: need at least 2 × 2 heights, " +
               std::to_string(columns) + " × " + std::to_string(rows) + " given with " +
               std::to_string(heights.size()) + " values");
    return;
  }
  std::vector<Vec3> v;
  std::vector<int> t;
  v.reserve(heights.size());
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x)
      v.emplace_back(x * cellSize, heights[static_cast<size_t>(z) * columns + x], z * cellSize);
  for (int z = 0; z + 1 < rows; ++z)
    for (int x = 0; x + 1 < columns; ++x) {
      int i = z * columns + x;
      // Both triangles of a cell are wound to face +y. With 3 columns, the first cell gives 0, 3,
      // 1 and 1, 3, 4.
      t.insert(t.end(), {i, i + columns, i + 1, i + 1, i + columns, i + columns + 1});
    }
  SetMesh(std::move(v), std::move(t));
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
  if (triangles.size() < 3) return nullptr;
  auto mesh = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(vertices.size());
  int used = 0;
  // One or two indices left over at the end form no triangle and are ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      Log::Error("MeshCollider on '" + GetGameObject().Name() + "': triangle " +
                 std::to_string(i / 3) + " names a vertex that does not exist; skipped");
      continue;
    }
    // The last argument makes Bullet reuse an equal vertex already added instead of storing it
    // again.
    mesh->addTriangle(physics::ToBt(vertices[a] * scale), physics::ToBt(vertices[b] * scale),
                      physics::ToBt(vertices[c] * scale), true);
    ++used;
  }
  if (used == 0) return nullptr;
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

// Vertex positions are not compared, only the counts and the version, so new data of the same size
// has to go through SetMesh to be noticed.
Collider::Signature MeshCollider::ShapeSignature() const {
  return {static_cast<float>(vertices.size()),
          static_cast<float>(triangles.size()),
          version_,
          0,
          0,
          0,
          0,
          0};
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Base<Collider>()
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles);
}

PT_REGISTER_COMPONENT(MeshCollider);

}  // namespace pt
