#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace pt {

// A static triangle mesh (the ground). Contacts on the seams between its triangles are
// corrected so that bodies slide over them instead of catching on the inner edges.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices a triangle

  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);
  // A grid of `columns` × `rows` heights (row-major, x then z), `cellSize` apart, starting at
  // the object's origin.
  void SetHeightGrid(const std::vector<float>& heights, int columns, int rows, float cellSize);

  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  Signature ShapeSignature() const override;
  bool IsMesh() const override { return true; }
  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  float version_ = 0;  // bumped by SetMesh so the shape is rebuilt
};

}  // namespace pt
