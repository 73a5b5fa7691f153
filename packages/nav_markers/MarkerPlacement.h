#pragma once
#include "engine/core/Math.h"

namespace pt {

// Where a marker goes on the screen, in pixels from the bottom-left corner.
struct MarkerPlacement {
  Vec2 position{0};
  Vec2 direction{0, -1};  // from the screen's centre towards the target (unit length)
  bool onScreen = false;  // the target itself is in view, inside the area
  bool atEdge = false;    // off screen or behind: clamped to the area's border
};

// The camera as the placement needs it: the view-projection, and the camera's axes for targets
// behind it (a projection flips those).
struct MarkerView {
  Mat4 viewProjection{1};
  Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Vec4 pixelRect{0, 0, 1, 1};  // the camera's viewport: x, y, width, height
  float nearClip = 0.3f;
};

// Places one target. `area` is the box markers must stay in (the safe area shrunk by the
// marker's half size): x, y, width, height. A target in front of the camera and inside the area
// sits on its own point; anything else is pushed out from the area's centre along its
// direction onto the border, so an arrow there points the way to turn.
MarkerPlacement PlaceMarker(const MarkerView& view, const Vec3& target, const Vec4& area);

}  // namespace pt
