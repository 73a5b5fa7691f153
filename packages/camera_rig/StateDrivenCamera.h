#pragma once
#include <string>
#include <vector>

#include "packages/camera_rig/CameraBlender.h"
#include "packages/camera_rig/StateCameraInstruction.h"
#include "packages/camera_rig/VirtualCameraBase.h"

namespace pt {

class VirtualCamera;

// A rig of child virtual cameras (on its direct child objects), one shown at a time: the one
// whose instruction names the state the animated target is playing, else the live child with
// the highest priority. Switching blends over `m_DefaultBlend` seconds. Children without
// targets of their own follow and look at the rig's targets. Without an animated target the
// state can be set from code.
class StateDrivenCamera : public VirtualCameraBase {
 public:
  static void Reflect(TypeBuilder<StateDrivenCamera>& t);

  Handle<Transform> m_Follow;
  Handle<Transform> m_LookAt;
  Handle<Component> m_AnimatedTarget;  // an animator
  std::vector<StateCameraInstruction> m_Instructions;
  float m_DefaultBlend = 0.5f;  // seconds; 0 cuts

  Transform* GetFollow() const override { return m_Follow.Get(); }
  Transform* GetLookAt() const override { return m_LookAt.Get(); }
  void SetFollow(Transform* target) override { m_Follow = target; }
  void SetLookAt(Transform* target) override { m_LookAt = target; }
  Component* GetAnimatedTarget() const { return m_AnimatedTarget.Get(); }
  void SetAnimatedTarget(Component* animator) { m_AnimatedTarget = animator; }

  // The state used while there is no animated target.
  void SetState(const std::string& state) { codeState_ = state; }
  // The state the rig goes by this frame: the animated target's, else the one set in code.
  std::string CurrentState() const;
  void AddInstruction(const std::string& state, VirtualCameraBase* camera);

  // The virtual cameras on the direct children, in child order.
  std::vector<VirtualCameraBase*> ChildCameras() const;
  // The virtual camera on the child (or deeper descendant) object of that name, or null.
  VirtualCamera* FindChildCamera(const std::string& objectName) const;
  // The child shown now (the one blended to during a blend).
  VirtualCameraBase* LiveChild() const { return blender_.Active(); }
  bool IsBlending() const { return blender_.Blending(); }

 protected:
  CameraPose ComputeState(float dt, bool previousValid) override;

 private:
  VirtualCameraBase* Choose(const std::string& state) const;
  bool IsChild(const VirtualCameraBase* camera) const;

  std::string codeState_;
  CameraBlender blender_;
};

}  // namespace pt
