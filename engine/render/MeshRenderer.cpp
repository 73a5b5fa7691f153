#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace pt {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
}

void MeshRenderer::SetMesh(MeshRef m) {
  mesh = std::move(m);
  BoundsChanged();
}

Bounds3 MeshRenderer::WorldBounds() const {
  // Worked out again only when the transform (or a parent) moved or the mesh changed: most of
  // a town stands still, and every camera asks every frame.
  const Transform& t = GetTransform();
  uint64_t meshId = mesh ? mesh->id : 0;
  if (t.Version() == boundsVersion_ && meshId == boundsMesh_) return bounds_;
  const Mat4& m = t.LocalToWorldMatrix();
  bounds_ = mesh ? Bounds3::Transformed(m, mesh->boundsMin, mesh->boundsMax)
                 : Bounds3::Transformed(m, Vec3(0), Vec3(0));
  boundsVersion_ = t.Version();
  boundsMesh_ = meshId;
  return bounds_;
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.Base<MeshRenderer>();
}

PT_REGISTER_COMPONENT(MeshRenderer);
PT_REGISTER_COMPONENT(SkinnedMeshRenderer);

}  // namespace pt
