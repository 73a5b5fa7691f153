#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pt {

class Transform;
struct ProceduralClip;

// Offsets from the rest pose of one bone, and how much of them a layer claims (0..1).
struct BonePose {
  Vec3 position{0};
  Vec3 rotation{0};  // Euler degrees added to the rest rotation
  float weight = 0;
};

// Offsets for every bone slot of an animated object.
using Pose = std::vector<BonePose>;

namespace pose {
// Writes `clip` at `progress` (0..1) into `out`; `slots[i]` is the pose slot of clip bone i.
void Sample(const ProceduralClip& clip, const std::vector<int>& slots, float progress, Pose& out);
// Mixes b into a by t (0 keeps a), keeping each side's weight: a bone only one side moves
// fades towards the rest pose, or towards what lower layers give.
void CrossFade(Pose& a, const Pose& b, float t);
// Lays a layer over the result so far by the layer's weight.
void Overlay(Pose& result, const Pose& layer, float layerWeight);
// Adds a layer's offsets, scaled by the layer's weight, to the result so far.
void Add(Pose& result, const Pose& layer, float layerWeight);
}  // namespace pose

// The transforms a pose is written to: bone names found under a root, with their rest poses.
class BoneBinding {
 public:
  // Finds each name below `root` (depth first; "." is the root itself). Returns the names
  // that were not found.
  std::vector<std::string> Bind(Transform& root, const std::vector<std::string>& names);
  bool Bound() const { return bound_; }
  void Clear();
  // Rest pose plus offsets; missing or destroyed bones are skipped. Only changed values are
  // written, so still bones keep their transform versions. A bone that other code moved since
  // the last write takes that place as its new rest pose, so an animated object (bone ".")
  // can still be carried around by the game.
  void Apply(const Pose& pose);

 private:
  struct Bone {
    Handle<Transform> transform;
    Vec3 restPosition{0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 writtenPosition{0}, offsetPosition{0};
    Quat writtenRotation{1, 0, 0, 0}, offsetRotation{1, 0, 0, 0};
    bool written = false;
  };
  std::vector<Bone> bones_;
  bool bound_ = false;
};

}  // namespace pt
