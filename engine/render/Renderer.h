#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds3.h"
#include "engine/render/Material.h"

namespace pt {

// Something drawn in the 3D scene. A renderer shares its material with others until
// `GetMaterial()` asks for its own copy, after which changes to it touch only this renderer.
// Visibility to the cameras is worked out every frame (headless too); the object's
// components hear OnBecameVisible / OnBecameInvisible when it changes. While active and
// enabled a renderer sits in the render system's grid, which follows it when it moves.
class Renderer : public Component {
 public:
  MaterialRef sharedMaterial;
  int sortingOrder = 0;
  bool castShadows = true;
  bool receiveShadows = true;

  static void Reflect(TypeBuilder<Renderer>& t);
  void Awake() override;
  void OnActiveStateChanged(bool active) override;

  // This renderer's own material (copied from the shared one on first use).
  Material& GetMaterial();
  MaterialRef GetMaterialRef();
  // Makes `material` this renderer's own.
  void SetMaterial(MaterialRef material);
  const MaterialRef& GetSharedMaterial() const { return sharedMaterial; }
  void SetSharedMaterial(MaterialRef material);
  bool OwnsMaterial() const { return ownsMaterial_; }

  // Visible to at least one camera in the last visibility pass.
  bool IsVisible() const { return visible_; }
  // World bounds of what is drawn.
  virtual Bounds3 WorldBounds() const = 0;

  // Used by the render system.
  bool visible_ = false;

 protected:
  // Tells the render system that the bounds changed without the transform moving.
  void BoundsChanged();

 private:
  friend class RenderSystem;
  friend class RendererGrid;
  bool ownsMaterial_ = false;
  int32_t gridSlot_ = -1;     // entry in the render system's grid, -1 while not live
  int32_t visibleSlot_ = -1;  // place in the render system's list of visible renderers
};

}  // namespace pt
