/*
 * Turns a state name into one child camera and a blended pose. Each ComputeState reads
 * CurrentState, has Choose map it to a child, tells the blender when that differs from the active
 * child, updates the cameras involved and returns the blender's result. Children and instructions
 * are looked up afresh each time, so a change to either shows at the next update.
 */
#include "packages/camera_rig/StateDrivenCamera.h"

#include <functional>

#include "packages/camera_rig/AnimatedState.h"
#include "packages/camera_rig/VirtualCamera.h"

namespace pt {

void StateDrivenCamera::Reflect(TypeBuilder<StateDrivenCamera>& t) {
  t.Base<VirtualCameraBase>()
      .Field("m_Follow", &StateDrivenCamera::m_Follow)
      .Field("m_LookAt", &StateDrivenCamera::m_LookAt)
      .Field("m_AnimatedTarget", &StateDrivenCamera::m_AnimatedTarget)
      .Field("m_Instructions", &StateDrivenCamera::m_Instructions)
      .Field("m_DefaultBlend", &StateDrivenCamera::m_DefaultBlend)
      .Method("SetState", &StateDrivenCamera::SetState);
}

std::string StateDrivenCamera::CurrentState() const {
  if (Component* animated = m_AnimatedTarget.Get()) return AnimatedStateName(*animated);
  return codeState_;
}

void StateDrivenCamera::AddInstruction(const std::string& state, VirtualCameraBase* camera) {
  m_Instructions.push_back({state, Handle<VirtualCameraBase>(camera)});
}

std::vector<VirtualCameraBase*> StateDrivenCamera::ChildCameras() const {
  std::vector<VirtualCameraBase*> out;
  for (Transform* child : GetTransform().Children())
    for (VirtualCameraBase* c : child->GetGameObject().GetComponents<VirtualCameraBase>())
      if (c->IsAlive()) out.push_back(c);
  return out;
}

VirtualCamera* StateDrivenCamera::FindChildCamera(const std::string& objectName) const {
  // Held in a std::function because the lambda calls itself by name.
  std::function<VirtualCamera*(const Transform&)> search = [&](const Transform& t) {
    for (Transform* child : t.Children()) {
      GameObject& object = child->GetGameObject();
      if (object.IsAlive() && object.Name() == objectName)
        if (auto* camera = object.GetComponent<VirtualCamera>()) return camera;
    }
    // All direct children are tried before descending, then the first child's whole subtree before
    // the second's.
    for (Transform* child : t.Children())
      if (VirtualCamera* found = search(*child)) return found;
    return static_cast<VirtualCamera*>(nullptr);
  };
  return search(GetTransform());
}

bool StateDrivenCamera::IsChild(const VirtualCameraBase* camera) const {
  return camera && camera->IsAlive() && camera->ParentRig() == this;
}

// The first usable instruction in list order wins; with none, priority decides, and the strict
// comparison keeps the earlier child on a tie: priorities 10, 12, 12 give the second.
VirtualCameraBase* StateDrivenCamera::Choose(const std::string& state) const {
  if (!state.empty())
    for (const auto& instruction : m_Instructions) {
      VirtualCameraBase* camera = instruction.m_VirtualCamera.Get();
      if (instruction.m_State == state && IsChild(camera) && camera->IsLive()) return camera;
    }
  VirtualCameraBase* best = nullptr;
  for (VirtualCameraBase* c : ChildCameras())
    if (c->IsLive() && (!best || c->GetPriority() > best->GetPriority())) best = c;
  return best;
}

CameraPose StateDrivenCamera::ComputeState(float dt, bool previousValid) {
  VirtualCameraBase* chosen = Choose(CurrentState());
  // State() is still the pose of the last update here, since UpdateCamera stores the new one only
  // after this returns.
  if (chosen != blender_.Active())
    blender_.Switch(chosen, m_DefaultBlend, State(), previousValid && blender_.Active());
  if (!chosen) {
    // Copying the last pose keeps its field of view.
    CameraPose still = State();
    still.position = GetTransform().Position();
    still.rotation = GetTransform().Rotation();
    return still;
  }
  if (VirtualCameraBase* from = blender_.BlendingFrom()) from->UpdateCamera(dt);
  chosen->UpdateCamera(dt);
  return blender_.Evaluate(dt);
}

PT_REGISTER_COMPONENT(StateDrivenCamera);

}  // namespace pt
