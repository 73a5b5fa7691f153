#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace pt {

// The static world a navigation mesh is built from: triangles in world space, each either
// walkable (agents may stand on it where it is flat enough) or blocking only. Closed upright
// shapes (boxes, cylinders) also record their footprint so that the floor enclosed inside them
// is dropped instead of becoming an unreachable island under every building.
class NavGeometry {
 public:
  struct Solid {
    std::vector<float> footprint;  // x, y, z per corner, convex, in order around the shape
    float minY = 0, maxY = 0;
  };

  // Triangles given by three indices each into `vertices`, placed by `toWorld`. Mesh triangles
  // count from either side: a ground mesh works whatever its winding. Out-of-range indices are
  // skipped (and counted in the return value).
  int AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                   const Mat4& toWorld, bool walkable = true);
  // A box of `size` around `center`, in the space of `toWorld`.
  void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool walkable = true);
  // A horizontal rectangle (local x by z) facing local +y.
  void AddPlane(const Mat4& toWorld, const Vec3& center, const Vec2& size, bool walkable = true);
  // An upright cylinder around `center`, as a prism of `segments` sides.
  void AddCylinder(const Mat4& toWorld, const Vec3& center, float radius, float height,
                   bool walkable = true, int segments = 12);
  void Append(const NavGeometry& other);

  bool Empty() const { return areas_.empty(); }
  int TriangleCount() const { return static_cast<int>(areas_.size()); }
  int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  const std::vector<float>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  // Per triangle: true where agents may stand.
  const std::vector<unsigned char>& Walkable() const { return areas_; }
  const std::vector<Solid>& Solids() const { return solids_; }
  // What lies inside the box from `min` to `max`: triangles cut at its four sides (those
  // outside its heights dropped), and the solids that reach into it.
  NavGeometry Inside(const Vec3& min, const Vec3& max) const;
  // World bounds of every vertex; false when empty.
  bool Bounds(Vec3& min, Vec3& max) const;

 private:
  int AddVertex(const Vec3& p);
  // Winds the triangle so that its normal points along `outward`.
  void AddOrientedTriangle(int a, int b, int c, const Vec3& outward, bool walkable);
  void AddSolid(const std::vector<Vec3>& corners, float minY, float maxY);

  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<unsigned char> areas_;
  std::vector<Solid> solids_;
};

}  // namespace pt
