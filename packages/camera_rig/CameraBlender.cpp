#include "packages/camera_rig/CameraBlender.h"

#include "engine/core/Math.h"
#include "packages/camera_rig/VirtualCameraBase.h"

namespace pt {

void CameraBlender::Switch(VirtualCameraBase* to, float seconds, const CameraPose& shownNow,
                           bool hadOutput) {
  VirtualCameraBase* previous = active_.Get();
  // A switch in the middle of a blend starts from what is on screen, not from either end.
  bool wasBlending = Blending();
  active_ = to;
  if (!hadOutput || seconds <= 0.0f || !to) {
    from_.Reset();
    duration_ = elapsed_ = 0.0f;
    return;
  }
  from_ = (!wasBlending && previous && previous->IsLive()) ? previous : nullptr;
  fromPose_ = shownNow;
  duration_ = seconds;
  elapsed_ = 0.0f;
}

VirtualCameraBase* CameraBlender::BlendingFrom() const {
  VirtualCameraBase* from = Blending() ? from_.Get() : nullptr;
  return from && from->IsLive() ? from : nullptr;
}

float CameraBlender::BlendWeight() const {
  if (!Blending()) return 1.0f;
  return math::SmoothStep(0.0f, 1.0f, math::Clamp01(elapsed_ / duration_));
}

CameraPose CameraBlender::Evaluate(float dt) {
  VirtualCameraBase* active = active_.Get();
  if (!active) return fromPose_;
  if (!Blending()) return active->State();
  if (VirtualCameraBase* from = BlendingFrom()) fromPose_ = from->State();
  elapsed_ += dt;
  // A blend of whole frames ends on its last frame, whatever the rounding of the sum.
  if (elapsed_ >= duration_ - 1e-4f) {
    from_.Reset();
    duration_ = elapsed_ = 0.0f;
    return active->State();
  }
  return BlendPoses(fromPose_, active->State(), BlendWeight());
}

}  // namespace pt
