#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds3.h"
#include "engine/render/Material.h"

namespace pt {

// Something drawn in the 3D scene. A renderer shares its material with others until
// `GetMaterial()` asks for its own copy, after which changes to it touch only this renderer.
// Visibility to the cameras is worked out every frame (headless too); the object's
// components hear OnBecameVisible / OnBecameInvisible when it changes.
class Renderer : public Component {
 public:
  MaterialRef sharedMaterial;
  int sortingOrder = 0;
  bool castShadows = true;
  bool receiveShadows = true;

  static void Reflect(TypeBuilder<Renderer>& t);
  void Awake() override;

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

 private:
  bool ownsMaterial_ = false;
};

}  // namespace pt
