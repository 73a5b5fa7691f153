// Instanced batches: live renderers in view become draw records, grouped into one draw per
// mesh and material state, each instance bringing its own matrix, colour and texture offset.
#include "engine/render/GlRendererImpl.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace pt {

namespace gl {

// Fills the draw record for one renderer. Returns false, leaving the item untouched, for renderers
// that aren't mesh renderers and for a missing or empty mesh.
bool MakeItem(Renderer& r, const Vec3& cameraPos, DrawItem& item) {
  auto* mr = dynamic_cast<MeshRenderer*>(&r);
  if (!mr || !mr->mesh || mr->mesh->triangles.empty()) return false;
  const Material* m = r.GetSharedMaterial().get();
  static const Material kDefault;
  if (!m) m = &kDefault;
  item.mesh = mr->mesh.get();
  // Batches compare the raw pointer; MeshFor takes the shared reference.
  item.meshRef = mr->mesh;
  item.texture = m->mainTexture.get();
  item.lit = m->lit;
  item.transparent = m->transparent;
  // See-through materials cast no shadow, whatever the renderer's own flag says.
  item.castShadows = r.castShadows && !m->transparent;
  item.sortingOrder = r.sortingOrder;
  item.renderQueue = m->renderQueue;
  item.emission = m->emission;
  item.instance.model = r.GetTransform().LocalToWorldMatrix();
  item.instance.color = m->color;
  item.instance.uvST = Vec4(m->mainTextureScale, m->mainTextureOffset);
  // Measured to the middle of the bounds, not the pivot, which may lie far from the visible shape.
  item.distance = glm::length(mr->WorldBounds().Center() - cameraPos);
  return true;
}

}  // namespace gl

// Replaces the whole instance buffer. Capacity at least doubles when it grows: 1000 bytes asked to
// hold 1200 become 2000, so a slowly growing scene seldom needs a bigger store.
void GlRenderer::Impl::UploadInstances(const std::vector<Instance>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  size_t bytes = data.size() * sizeof(Instance);
  if (bytes > instanceCapacity) {
    instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Points attributes 3 to 8 at the batch's first instance: four matrix columns, colour and texture
// offset, one Vec4 each. Shifting the pointers does the work of a base instance, which OpenGL ES
// 3.0 draws can't take. The mesh's vertex array must be bound first, since it records these
// settings.
void GlRenderer::Impl::BindInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  size_t base = firstInstance * sizeof(Instance);
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + i * sizeof(Vec4)));
  }
}

void GlRenderer::Impl::Collect(RenderSystem& system, Camera& camera, const Vec3& cameraPos,
                               std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
  // The list is a member reused between calls, so old entries must go first.
  found.clear();
  system.RenderersIn(camera.ViewFrustum(), static_cast<uint32_t>(camera.cullingMask), found);
  for (Renderer* r : found) {
    DrawItem item;
    if (MakeItem(*r, cameraPos, item)) (item.transparent ? transparent : opaque).push_back(item);
  }
}

// Draws runs of neighbouring items that share mesh and state. Only neighbours merge, so the
// caller's sort decides both the number of draws and their order: meshes A A B A take three draws.
// The program must already be in use.
void GlRenderer::Impl::DrawBatches(std::vector<DrawItem>& items, Program& program, bool shadowPass,
                                   RenderStats& stats) {
  if (items.empty()) return;
  std::vector<Instance> data;
  data.reserve(items.size());
  for (const DrawItem& i : items) data.push_back(i.instance);
  UploadInstances(data);
  size_t start = 0;
  while (start < items.size()) {
    const DrawItem& first = items[start];
    size_t end = start + 1;
    // The shadow pass sets no texture, light or emission state, so there the mesh alone splits
    // runs.
    while (end < items.size() && items[end].mesh == first.mesh &&
           (shadowPass || (items[end].texture == first.texture && items[end].lit == first.lit &&
                           items[end].emission == first.emission)))
      ++end;
    GpuMesh& g = MeshFor(first.meshRef);
    glBindVertexArray(g.vao);
    BindInstances(start);
    if (!shadowPass) {
      program.Set("uLit", first.lit ? 1 : 0);
      program.Set("uEmission", first.emission);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(first.texture));
    }
    auto count = static_cast<GLsizei>(end - start);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, count);
    stats.drawCalls++;
    stats.instances += count;
    // The mesh's count is in indices: 36 of them drawn 10 times add 120 triangles.
    stats.triangles += g.count / 3 * count;
    start = end;
  }
  glBindVertexArray(0);
}

}  // namespace pt
