#pragma once
#include "engine/core/Math.h"

namespace pt {

class Camera;

// The sun's shadow map: a square depth map of this many texels a side, covering this many
// metres either side of a point ahead of the camera.
constexpr int kShadowMapSize = 2048;
constexpr float kShadowHalfExtent = 38;

// The sun's view and projection for `camera` (the sun shining towards -sunDir), snapped to
// whole texels so shadow edges stand still as the camera moves. Renderers whose bounds meet
// its frustum cast into the map.
Mat4 ShadowMatrixFor(const Camera& camera, const Vec3& sunDir);

}  // namespace pt
