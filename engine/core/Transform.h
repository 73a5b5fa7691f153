#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pt {
template <class T>
class TypeBuilder;
}

namespace pt {

enum class Space { Self, World };

// Position, rotation and scale of a scene object in its parent's space, and the hierarchy.
// Every object has exactly one, created with it.
class Transform : public Component {
 public:
  Transform() = default;
  static void Reflect(TypeBuilder<Transform>&) {}

  Transform* Parent() const { return parent_; }
  // Keeps the world pose unless worldPositionStays is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  Transform* Root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* ancestor) const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  // Both at once: the children are marked changed once instead of twice.
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }
  void SetUp(const Vec3& u);

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }
  Vec3 TransformVector(const Vec3& local) const;
  Vec3 InverseTransformVector(const Vec3& world) const;

  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0)) {
    LookAt(target.Position(), worldUp);
  }

  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  // Bumped whenever this transform's world pose changes (its own or an ancestor's), so systems
  // that mirror transforms (physics bodies, renderers) can tell what moved.
  uint64_t Version() const { return version_; }

  // Modules that mirror transforms watch them on a channel of their own
  // (Engine::AddChangeChannel): a watched transform joins the channel's list of changed
  // transforms, once until the module takes the list, when its world pose (its own or an
  // ancestor's) or its object's layer changes. Watching costs nothing while nothing changes.
  void Watch(int channel);
  void Unwatch(int channel);
  // Tells the watchers that something they mirror changed without the pose moving.
  void NotifyChanged();

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  uint8_t watched_ = 0, queued_ = 0;  // change channels: watching, already listed
  uint64_t version_ = 1;
};

}  // namespace pt
