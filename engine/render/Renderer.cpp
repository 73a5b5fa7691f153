/*
 * Links a renderer to the render system and manages whether its material is shared or its own.
 * Awake registers it once, active state changes move it in and out of the grid, and BoundsChanged
 * refreshes its grid entry.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace pt {

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  // Both "sharedMaterial" and "material" set the same field, and neither marks the material as
  // owned.
  t.Field("sharedMaterial", &Renderer::sharedMaterial)
      .Field("material", &Renderer::sharedMaterial)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("castShadows", &Renderer::castShadows)
      .Field("receiveShadows", &Renderer::receiveShadows);
}

void Renderer::Awake() {
  GetEngine().GetService<RenderSystem>().AddRenderer(this);
}

void Renderer::OnActiveStateChanged(bool active) {
  if (auto* system = GetEngine().FindService<RenderSystem>())
    system->SetRendererLive(*this, active);
}

// Does nothing while not live: joining the grid reads fresh bounds anyway.
void Renderer::BoundsChanged() {
  if (gridSlot_ < 0) return;
  if (auto* system = GetEngine().FindService<RenderSystem>()) system->RendererChanged(*this);
}

Material& Renderer::GetMaterial() {
  return *GetMaterialRef();
}

// The first call copies the shared material, or makes a default one if there is none; later calls
// return that same copy.
MaterialRef Renderer::GetMaterialRef() {
  if (!ownsMaterial_) {
    sharedMaterial =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial;
}

// A null material is not owned, so the next GetMaterialRef makes a default one.
void Renderer::SetMaterial(MaterialRef material) {
  sharedMaterial = std::move(material);
  ownsMaterial_ = sharedMaterial != nullptr;
}

void Renderer::SetSharedMaterial(MaterialRef material) {
  sharedMaterial = std::move(material);
  ownsMaterial_ = false;
}

PT_REGISTER_COMPONENT(Renderer);

}  // namespace pt
