#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace pt {

// Draws one mesh (a primitive by name or mesh data) with the renderer's material.
class MeshRenderer : public Renderer {
 public:
  MeshRef mesh = Mesh::Primitive(PrimitiveType::Box);

  static void Reflect(TypeBuilder<MeshRenderer>& t);
  // Use these rather than writing `mesh` once the renderer is live: they move its bounds.
  void SetMesh(MeshRef m);
  void SetPrimitive(PrimitiveType type) { SetMesh(Mesh::Primitive(type)); }
  Bounds3 WorldBounds() const override;

 private:
  mutable Bounds3 bounds_;
  mutable uint64_t boundsVersion_ = 0, boundsMesh_ = 0;
};

// A model's body. Models here are built from primitives, so a body is a mesh renderer whose
// object (and children) make up the figure; it is its own type so code can find the body.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace pt
