/*
 * Stores each object's pose relative to its parent and derives the world pose lazily. Setters
 * write local values and call MarkDirty, which flags the whole subtree, gives it new versions and
 * queues watched transforms with the engine. The next read of a world value goes through
 * UpdateWorld, which brings the parents up to date first. World-space setters convert their input
 * into the parent's space and then take the same path.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
namespace {
// Shared by all transforms, so two changes never get the same number. Starts at 2 because a new
// transform holds version 1.
uint64_t nextVersion = 2;
}

PT_REGISTER_COMPONENT(Transform);

void Transform::MarkDirty() {
  // Children already dirty have dirty descendants too, but their versions must still move.
  dirty_ = true;
  version_ = nextVersion++;
  // With watched_ 0b011 and queued_ 0b001 the result is 0b010, so only the channel that does not
  // list this transform yet is told.
  if (watched_ & ~queued_) NotifyChanged();
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::Watch(int channel) {
  // The mask has eight bits, so channels run from 0 to 7; channel 3 sets 0b1000.
  watched_ |= static_cast<uint8_t>(1u << channel);
}

void Transform::Unwatch(int channel) {
  // queued_ keeps its bit, so a change that is already listed is not withdrawn here.
  watched_ &= static_cast<uint8_t>(~(1u << channel));
}

void Transform::NotifyChanged() {
  uint8_t due = watched_ & ~queued_;
  if (!due) return;
  // Marked before the engine is called, so a further change finds the bits taken and does not
  // queue the transform twice.
  queued_ |= due;
  GetGameObject().GetEngine().QueueChanged(*this, due);
}

void Transform::UpdateWorld() const {
  // The early return relies on MarkDirty reaching every descendant: a change in an ancestor has
  // already set this flag.
  if (!dirty_) return;
  // Translation, rotation and scale composed in place: the same numbers as multiplying the
  // three matrices, without two of the three 4 x 4 products.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  // Each Vec4 is a column: three rotation axes with their scale and w 0, then the position with w
  // 1. A point is thus scaled first, then rotated, then moved.
  Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0),
             Vec4(r[2] * localScale_.z, 0), Vec4(localPosition_, 1));
  if (parent_) {
    // This call updates the parent in turn, so the recursion climbs until it meets a clean
    // ancestor or the root.
    world_ = parent_->LocalToWorldMatrix() * local;
    // Kept apart from the matrix, whose axes also carry scale. Normalizing stops rounding errors
    // from growing down a deep hierarchy.
    worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make MarkDirty and the walks up the parents endless.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Transform.SetParent: cannot parent '" + GetGameObject().Name() +
               "' under itself or its own child");
    return;
  }
  // Read before parent_ changes, since all three depend on the old parent chain.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      // World x 10 under an unrotated parent at x 4 with scale 2 becomes local x 3.
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * worldRot);
      Vec3 ps = parent_->LossyScale();
      // Divided per axis: world scale 6 under a parent scale of 2 gives 3. An axis the parent
      // flattens to zero gets 0 instead of a division by zero.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed also when the local values were kept, because the world pose then follows the new
  // parent. Comes before OnParentChanged so that poses read from there are computed afresh.
  MarkDirty();
  GetGameObject().OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range on '" +
               GetGameObject().Name() + "'");
    return nullptr;
  }
  return children_[index];
}

// Takes one name per pass: "A/B" finds child A, then B below it. Among children of the same name
// the first living one in sibling order wins, with no return to a later one if the rest of the
// path fails.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->IsAlive() && child->GetGameObject().IsAlive() &&
          child->GetGameObject().Name() == part) {
        next = child;
        break;
      }
    }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  // A root is in no child list, so its object supplies the position.
  if (!parent_) return GetGameObject().RootIndex();
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  // Removed first, so the index counts places among the other siblings: moving A to 1 in [A, B, C]
  // gives [B, A, C]. The clamp then uses the shortened size, where the upper end means append.
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // Relies on the clamp in SetSiblingIndex to turn a huge index into the last place.
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// The walk starts at this, so a transform counts as its own child. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::Position() const {
  UpdateWorld();
  return Vec3(world_[3]);
}

Quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  // A plain product per axis that ignores rotation: 2 under parents of 3 and 0.5 gives 3. It reads
  // local values only, so the cached matrix is not needed.
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left. For a parent
  // turned 90 degrees and a target of 120 about the same axis, the local turn is 30.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
  MarkDirty();
}

void Transform::SetUp(const Vec3& u) {
  // Built from the world's up axis and not from the current rotation, so the earlier heading is
  // not kept.
  SetRotation(math::FromToRotation(Vec3(0, 1, 0), u));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  // The w of 1 brings in the translation; the vector versions pass 0 to leave it out but still
  // apply scale.
  return Vec3(LocalToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 1));
}

Vec3 Transform::TransformVector(const Vec3& local) const {
  return Vec3(LocalToWorldMatrix() * Vec4(local, 0));
}

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 0));
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  // TransformDirection rotates without scaling, so a delta of length 1 moves the object one world
  // unit whatever its scale.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
  Quat q = math::Euler(eulerDegrees);
  // The side of the multiplication picks the axes: q on the right turns about the object's own
  // axes, q on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  Quat q = math::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  // Both arguments are computed from the old pose before the call changes it. Half a turn about y
  // around the origin takes (1, 0, 0) to (-1, 0, 0) and turns the object with it.
  SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 dir = worldPoint - Position();
  // So short a direction gives no usable heading, so the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

}  // namespace pt
