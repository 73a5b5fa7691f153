#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace pt {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

// Triangles with per-vertex normals and texture coordinates. Primitives are built flat-shaded
// (each face keeps its own normal) for the low-poly look; unit-sized like the usual engine
// primitives: a 1 m box, a 1 m sphere, a 2 m capsule and cylinder, a 10 m plane, a 1 m quad.
struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<uint32_t> triangles;
  Vec3 boundsMin{0}, boundsMax{0};
  uint64_t id = NextId();

  void RecalculateBounds();
  // Face normals on unshared vertices (keeps the faceted look for meshes made from data).
  void MakeFlat();
  // Checks indices and array sizes; false with `error` when the mesh cannot be drawn.
  bool Validate(std::string& error) const;

  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  static bool ParsePrimitive(const std::string& name, PrimitiveType& out);
  static const char* PrimitiveName(PrimitiveType type);
  static uint64_t NextId();
};
using MeshRef = std::shared_ptr<const Mesh>;

// Data form: a primitive's name ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad",
// "Cone") or {"name": "...", "vertices": [[x,y,z]...], "triangles": [i...], "uv": [[u,v]...]}
// (name and uv optional). Any other mesh is written as {"name": "...", "instance": key}, which
// reads back as that same mesh while it lives (how a copied object keeps its mesh).
template <>
struct FieldTraits<MeshRef> {
  static bool Read(const Json& j, MeshRef& out, LoadContext&, std::string& err);
  static Json Write(const MeshRef& m, DumpContext&);
};

}  // namespace pt
