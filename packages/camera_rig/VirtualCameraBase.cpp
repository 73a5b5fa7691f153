/*
 * Gives each camera at most one pose computation per frame and tracks whether its previous pose
 * can still be damped from. UpdateCamera stores what the subclass's ComputeState returns, while
 * enabling and disabling keep the registry in step.
 */
#include "packages/camera_rig/VirtualCameraBase.h"

#include "packages/camera_rig/StateDrivenCamera.h"
#include "packages/camera_rig/VirtualCameraRegistry.h"

namespace pt {

void VirtualCameraBase::Reflect(TypeBuilder<VirtualCameraBase>& t) {
  t.Field("m_Priority", &VirtualCameraBase::m_Priority);
  t.Method("SetPriority", &VirtualCameraBase::SetPriority);
}

StateDrivenCamera* VirtualCameraBase::ParentRig() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<StateDrivenCamera>() : nullptr;
}

void VirtualCameraBase::UpdateCamera(float dt) {
  int64_t frame = GetEngine().GetTime().FrameCount();
  if (frame == lastFrame_) return;
  // A camera skipped for a frame or more starts over from where it should be.
  if (lastFrame_ != frame - 1) previousValid_ = false;
  // Stamped before ComputeState, so a nested call in the same frame returns early instead of
  // recursing.
  lastFrame_ = frame;
  state_ = ComputeState(dt, previousValid_);
  previousValid_ = true;
}

void VirtualCameraBase::OnEnable() {
  activation_ = GetEngine().NextOrder();
  GetEngine().GetService<VirtualCameraRegistry>().Add(this);
}

void VirtualCameraBase::OnDisable() {
  // Needed for a camera switched off and on between two consecutive frames, which the frame test
  // would not notice.
  previousValid_ = false;
  if (auto* registry = GetEngine().FindService<VirtualCameraRegistry>()) registry->Remove(this);
}

PT_REGISTER_COMPONENT(VirtualCameraBase);

}  // namespace pt
