#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

// Another place for its object on an upright screen (the menus are laid out for a screen held
// sideways): at the first update, when the screen is taller than wide, a rect takes
// `anchor` (both anchors and the pivot, unless negative), `position` (its anchored position)
// and `size` (unless zero); a plain object takes `position3` as its local position and
// `euler` as its local rotation (unless `keepRotation`).
class PortraitLayout : public pt::Component {
 public:
  pt::Vec2 anchor{-1, -1};
  pt::Vec2 position{0};
  pt::Vec2 size{0};
  pt::Vec3 position3{0};
  pt::Vec3 euler{0};
  bool keepRotation = true;

  static void Reflect(pt::TypeBuilder<PortraitLayout>& t);
  void Start() override;
  // Applies the upright placement now (whatever the screen).
  void Apply();
};
