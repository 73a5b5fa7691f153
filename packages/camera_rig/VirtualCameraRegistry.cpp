/*
 * Holds handles to enabled cameras in the order they were added, and filters them for the brain on
 * request.
 */
#include "packages/camera_rig/VirtualCameraRegistry.h"

#include <algorithm>

#include "packages/camera_rig/VirtualCameraBase.h"

namespace pt {

void VirtualCameraRegistry::Add(VirtualCameraBase* camera) {
  // Dead handles are pruned here too, so the list does not fill up with destroyed cameras.
  std::erase_if(cameras_, [](const Handle<VirtualCameraBase>& h) { return !h; });
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
    cameras_.emplace_back(camera);
}

void VirtualCameraRegistry::Remove(VirtualCameraBase* camera) {
  std::erase_if(cameras_,
                [camera](const Handle<VirtualCameraBase>& h) { return !h || h.Raw() == camera; });
}

std::vector<VirtualCameraBase*> VirtualCameraRegistry::TopLevel() const {
  std::vector<VirtualCameraBase*> out;
  // A camera can die between prunes, so each handle is checked again.
  for (const auto& h : cameras_) {
    VirtualCameraBase* c = h.Get();
    if (c && c->IsLive() && !c->ParentRig()) out.push_back(c);
  }
  return out;
}

}  // namespace pt
