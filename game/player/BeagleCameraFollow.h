#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A plain smoothed follow camera: glides towards the target plus an offset and looks at it.
class BeagleCameraFollow : public pt::Component {
 public:
  pt::Handle<pt::Transform> target;
  pt::Vec3 offset{0};
  float SmoothSpeed = 1.0f;

  static void Reflect(pt::TypeBuilder<BeagleCameraFollow>& t);
  void LateUpdate() override;
};
