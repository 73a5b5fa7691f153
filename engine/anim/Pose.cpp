/*
 * Builds poses and writes them to transforms. Sample adds a clip's channel values into pose slots,
 * CrossFade, Overlay and Add combine poses slot by slot, and BoneBinding puts a pose on the bones
 * found by Bind. Slot i belongs to the i-th bound name, so the pose and the binding must use the
 * same bone list.
 */
#include "engine/anim/Pose.h"

#include "engine/anim/ProceduralClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pt {
namespace pose {

void Sample(const ProceduralClip& clip, const std::vector<int>& slots, float progress, Pose& out) {
  for (size_t i = 0; i < clip.bones.size() && i < slots.size(); ++i) {
    // A slot outside the pose skips just that clip bone. Values are added below, so `out` has to
    // arrive with its offsets cleared.
    if (slots[i] < 0 || slots[i] >= static_cast<int>(out.size())) continue;
    BonePose& p = out[slots[i]];
    p.weight = 1;
    for (const ClipChannel& c : clip.bones[i].channels) {
      Vec3& target = c.kind == ClipChannel::Position ? p.position : p.rotation;
      target[c.axis] += c.Value(progress);
    }
  }
}

void CrossFade(Pose& a, const Pose& b, float t) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    // With weights 1 and 0 and t 0.25, w is 0.75 and the offset stays a's in full; only the weight
    // drops, which Overlay turns into a fade. At w 0 the old offsets remain, but Overlay and Add
    // ignore them.
    const float wa = a[i].weight * (1 - t), wb = b[i].weight * t, w = wa + wb;
    if (w > 0) {
      a[i].position = (a[i].position * wa + b[i].position * wb) / w;
      a[i].rotation = (a[i].rotation * wa + b[i].rotation * wb) / w;
    }
    a[i].weight = w;
  }
}

void Overlay(Pose& result, const Pose& layer, float layerWeight) {
  for (size_t i = 0; i < result.size() && i < layer.size(); ++i) {
    const float w = layer[i].weight * layerWeight;
    if (w <= 0) continue;
    result[i].position += (layer[i].position - result[i].position) * w;
    result[i].rotation += (layer[i].rotation - result[i].rotation) * w;
    result[i].weight = 1;
  }
}

void Add(Pose& result, const Pose& layer, float layerWeight) {
  for (size_t i = 0; i < result.size() && i < layer.size(); ++i) {
    const float w = layer[i].weight * layerWeight;
    if (w <= 0) continue;
    result[i].position += layer[i].position * w;
    result[i].rotation += layer[i].rotation * w;
    result[i].weight = 1;
  }
}

}  // namespace pose

namespace {
// math::Euler without the turns about axes that stay still: most bones swing about one axis.
Quat EulerOf(const Vec3& degrees) {
  constexpr float kDeg2Rad = 0.017453292519943295f;
  // The turns compose as Y * X * Z; a zero angle would only multiply by the identity.
  Quat q(1, 0, 0, 0);
  if (degrees.y != 0) q = glm::angleAxis(degrees.y * kDeg2Rad, Vec3(0, 1, 0));
  if (degrees.x != 0) q = q * glm::angleAxis(degrees.x * kDeg2Rad, Vec3(1, 0, 0));
  if (degrees.z != 0) q = q * glm::angleAxis(degrees.z * kDeg2Rad, Vec3(0, 0, 1));
  return q;
}

Transform* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.Children()) {
    // A dead object is passed over with its whole subtree.
    if (!child->GetGameObject().IsAlive()) continue;
    if (child->GetGameObject().Name() == name) return child;
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

std::vector<std::string> BoneBinding::Bind(Transform& root, const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  bones_.clear();
  bones_.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    Transform* t = names[i] == "." ? &root : FindBelow(root, names[i]);
    if (!t) {
      // The empty entry stays, so later bones keep the index of their pose slot.
      missing.push_back(names[i]);
      continue;
    }
    bones_[i].transform = Handle<Transform>(t);
    // The present transform is taken as the rest pose, so bind before offsets are applied.
    bones_[i].restPosition = t->LocalPosition();
    bones_[i].restRotation = t->LocalRotation();
  }
  bound_ = true;
  return missing;
}

void BoneBinding::Clear() {
  bones_.clear();
  bound_ = false;
}

void BoneBinding::Apply(const Pose& pose) {
  for (size_t i = 0; i < bones_.size() && i < pose.size(); ++i) {
    Bone& bone = bones_[i];
    Transform* t = bone.transform.Get();
    if (!t) continue;
    // Rest x 2 with offset 0.5 was written as 2.5; if the game then moves the bone to 7.5, its
    // rest x becomes 7. This must run before the stored offsets are replaced below, since it takes
    // off the previous ones.
    if (bone.written) {
      if (t->LocalPosition() != bone.writtenPosition)
        bone.restPosition = t->LocalPosition() - bone.offsetPosition;
      if (t->LocalRotation() != bone.writtenRotation)
        bone.restRotation = t->LocalRotation() * glm::inverse(bone.offsetRotation);
    }
    const BonePose& p = pose[i];
    bone.offsetPosition = p.position;
    bone.offsetRotation = EulerOf(p.rotation);
    const Vec3 position = bone.restPosition + bone.offsetPosition;
    const Quat rotation = bone.restRotation * bone.offsetRotation;
    if (t->LocalPosition() != position || t->LocalRotation() != rotation)
      t->SetLocalPositionAndRotation(position, rotation);
    // Read back, so the next comparison is with what the transform really holds.
    bone.writtenPosition = t->LocalPosition();
    bone.writtenRotation = t->LocalRotation();
    bone.written = true;
  }
}

}  // namespace pt
