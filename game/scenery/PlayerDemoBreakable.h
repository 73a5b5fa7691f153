#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"

// The shooter of the breakables test scene: "Fire1" fires `projectile` (a template path) along
// the object's facing, R makes every breakable under `managerObject` whole again, and a
// crosshair marks the middle of the screen.
class PlayerDemoBreakable : public pt::Component {
 public:
  pt::TextureRef crosshair;
  std::string projectile;
  pt::Handle<pt::Transform> managerObject;

  static constexpr float kShotForce = 15000;
  static constexpr float kCrosshairSize = 50;

  static void Reflect(pt::TypeBuilder<PlayerDemoBreakable>& t);
  void Update() override;
  void OnGUI() override;

  void Fire();
};
