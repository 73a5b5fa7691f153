#pragma once
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "packages/camera_rig/CameraBlender.h"

namespace pt {

class VirtualCameraBase;

// Sits on the real camera's object. Each late update it moves the camera to the pose of the
// live virtual camera with the highest priority (the newest one on equal priorities), blending
// over `m_DefaultBlend` seconds when that camera changes, and gives the camera component on
// its object (any component with a "fieldOfView" field) the virtual camera's lens.
class CameraBrain : public Component {
 public:
  static void Reflect(TypeBuilder<CameraBrain>& t);

  float m_DefaultBlend = 2.0f;  // seconds; 0 cuts

  VirtualCameraBase* ActiveVirtualCamera() const { return blender_.Active(); }
  bool IsBlending() const { return blender_.Blending(); }
  // The pose shown this frame, lens included.
  const CameraPose& Output() const { return output_; }

  void LateUpdate() override;

 private:
  void ApplyLens(float fieldOfView);

  CameraBlender blender_;
  CameraPose output_;
  bool hasOutput_ = false;
  float lensApplied_ = -1.0f;
};

}  // namespace pt
