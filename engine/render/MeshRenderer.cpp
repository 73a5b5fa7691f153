#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace pt {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
}

Bounds3 MeshRenderer::WorldBounds() const {
  const Mat4& m = GetTransform().LocalToWorldMatrix();
  if (!mesh) return Bounds3::Transformed(m, Vec3(0), Vec3(0));
  return Bounds3::Transformed(m, mesh->boundsMin, mesh->boundsMax);
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.Base<MeshRenderer>();
}

PT_REGISTER_COMPONENT(MeshRenderer);
PT_REGISTER_COMPONENT(SkinnedMeshRenderer);

}  // namespace pt
