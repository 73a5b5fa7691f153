#pragma once
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "packages/camera_rig/CameraPose.h"

namespace pt {

class StateDrivenCamera;

// Anything a camera brain (or a state-driven camera) can show: it works out a pose each frame
// it is used. A camera is live while it is enabled on an active object; the brain shows the
// live one with the highest priority, and a state-driven camera picks among its children.
class VirtualCameraBase : public Component {
 public:
  static void Reflect(TypeBuilder<VirtualCameraBase>& t);

  int m_Priority = 10;

  int GetPriority() const { return m_Priority; }
  void SetPriority(int priority) { m_Priority = priority; }
  bool IsLive() const { return IsActiveAndEnabled(); }

  virtual Transform* GetFollow() const = 0;
  virtual Transform* GetLookAt() const = 0;
  virtual void SetFollow(Transform* target) = 0;
  virtual void SetLookAt(Transform* target) = 0;

  // The state-driven camera on this object's parent that manages this camera, or null for a
  // camera the brain chooses by itself.
  StateDrivenCamera* ParentRig() const;

  // Works out this frame's pose (once a frame, however many users ask).
  void UpdateCamera(float dt);
  const CameraPose& State() const { return state_; }
  // Forgets the previous pose, so the next update goes straight to its target (no damping).
  void ResetDamping() { previousValid_ = false; }

  // When the camera last became live; the newest wins among equal priorities.
  uint64_t ActivationOrder() const { return activation_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // `previousValid` is false when the camera was not in use the frame before: the pose should
  // then be taken as it is, without damping from a stale one.
  virtual CameraPose ComputeState(float dt, bool previousValid) = 0;

 private:
  CameraPose state_;
  bool previousValid_ = false;
  int64_t lastFrame_ = -1;
  uint64_t activation_ = 0;
};

}  // namespace pt
