#pragma once
#include "packages/camera_rig/VirtualCameraBase.h"

namespace pt {

class CameraFollow;
class CameraAim;

// A virtual camera: a pose worked out from a follow target (through its follow component) and a
// look-at target (through its aim component), with its own lens. Without a follow component it
// stays where its object is; without an aim component it keeps its object's rotation; a camera
// collider keeps it out of walls. Targets left empty are taken from the state-driven camera it
// belongs to.
class VirtualCamera : public VirtualCameraBase {
 public:
  static void Reflect(TypeBuilder<VirtualCamera>& t);

  Handle<Transform> m_Follow;
  Handle<Transform> m_LookAt;
  float m_FieldOfView = 60.0f;  // the lens: vertical field of view, degrees

  Transform* GetFollow() const override;
  Transform* GetLookAt() const override;
  void SetFollow(Transform* target) override { m_Follow = target; }
  void SetLookAt(Transform* target) override { m_LookAt = target; }

  // The follow and aim components on this object (null when there is none).
  CameraFollow* GetFollowComponent() const;
  CameraAim* GetAimComponent() const;

 protected:
  CameraPose ComputeState(float dt, bool previousValid) override;

 private:
  Vec3 wantedPosition_{0.0f};  // before a camera collider moved it
};

}  // namespace pt
