#pragma once
#include "engine/core/Object.h"
#include "packages/camera_rig/CameraPose.h"

namespace pt {

class VirtualCameraBase;

// Which virtual camera is shown, and the blend from the one shown before. While the camera
// blended from is live it keeps moving during the blend; once it is gone the blend goes on
// from its last pose.
class CameraBlender {
 public:
  // Shows `to` from now on. `shownNow` is what is on screen at this moment; with `seconds` 0
  // (or nothing shown before) the switch is a cut.
  void Switch(VirtualCameraBase* to, float seconds, const CameraPose& shownNow, bool hadOutput);
  VirtualCameraBase* Active() const { return active_.Get(); }
  // The live camera being blended from, if any.
  VirtualCameraBase* BlendingFrom() const;
  bool Blending() const { return duration_ > 0.0f; }
  // How far the blend has come, 0..1 (1 when not blending).
  float BlendWeight() const;

  // Advances the blend by `dt` and gives the pose to show. Update the active camera and the one
  // blended from before calling this.
  CameraPose Evaluate(float dt);

 private:
  Handle<VirtualCameraBase> active_, from_;
  CameraPose fromPose_;
  float duration_ = 0.0f, elapsed_ = 0.0f;
};

}  // namespace pt
