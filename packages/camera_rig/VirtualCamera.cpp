#include "packages/camera_rig/VirtualCamera.h"

#include "packages/camera_rig/CameraAim.h"
#include "packages/camera_rig/CameraCollider.h"
#include "packages/camera_rig/CameraFollow.h"
#include "packages/camera_rig/StateDrivenCamera.h"

namespace pt {

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
  t.Base<VirtualCameraBase>()
      .Field("m_Follow", &VirtualCamera::m_Follow)
      .Field("m_LookAt", &VirtualCamera::m_LookAt)
      .Field("m_FieldOfView", &VirtualCamera::m_FieldOfView);
}

Transform* VirtualCamera::GetFollow() const {
  if (Transform* own = m_Follow.Get()) return own;
  StateDrivenCamera* rig = ParentRig();
  return rig ? rig->GetFollow() : nullptr;
}

Transform* VirtualCamera::GetLookAt() const {
  if (Transform* own = m_LookAt.Get()) return own;
  StateDrivenCamera* rig = ParentRig();
  return rig ? rig->GetLookAt() : nullptr;
}

CameraFollow* VirtualCamera::GetFollowComponent() const {
  return GetComponent<CameraFollow>();
}

CameraAim* VirtualCamera::GetAimComponent() const {
  return GetComponent<CameraAim>();
}

CameraPose VirtualCamera::ComputeState(float dt, bool previousValid) {
  Transform& self = GetTransform();
  CameraPose pose;
  // Damping goes on from where the camera wanted to be, not from where a wall pushed it.
  pose.position = previousValid ? wantedPosition_ : self.Position();
  pose.rotation = previousValid ? State().rotation : self.Rotation();
  pose.fieldOfView = m_FieldOfView;

  CameraFollow* follow = GetFollowComponent();
  Transform* followTarget = GetFollow();
  bool following = follow && follow->IsEnabled() && followTarget;
  pose.position = following ? follow->Position(*followTarget, pose.position, dt, previousValid)
                            : self.Position();
  wantedPosition_ = pose.position;

  CameraAim* aim = GetAimComponent();
  Transform* lookTarget = GetLookAt();
  if (aim && aim->IsEnabled() && lookTarget)
    pose.rotation = aim->Rotation(*lookTarget, pose.position, pose.rotation, dt, previousValid);
  else
    pose.rotation = self.Rotation();

  // Pulled in along the line to what it looks at, so the aim stays true.
  CameraCollider* collider = GetComponent<CameraCollider>();
  if (collider && collider->IsEnabled() && lookTarget && following) {
    Vec3 aimPoint = aim && aim->IsEnabled() ? aim->AimPoint(*lookTarget) : lookTarget->Position();
    pose.position = collider->Resolve(*lookTarget, aimPoint, pose.position, dt, previousValid);
  }

  // The camera's object shows where it is, as a camera placed by hand would.
  self.SetPositionAndRotation(pose.position, pose.rotation);
  return pose;
}

PT_REGISTER_COMPONENT(VirtualCamera);

}  // namespace pt
