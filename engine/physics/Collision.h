#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace pt {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point where two colliders touch. `normal` points from the other collider towards this
// one; `separation` is the signed distance (negative when they overlap).
struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component is told about a collision: the other side, where they touch and how fast
// they met. The pointers are valid during the call only.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  GameObject* gameObject = nullptr;    // its object
  Rigidbody* rigidbody = nullptr;      // the body it is attached to, or null
  Transform* transform = nullptr;      // the other object's transform
  std::vector<ContactPoint> contacts;  // empty on exit
  // Velocity of this side minus that of the other, taken before the step resolved the impact
  // (on a stay: at the start of that step).
  Vec3 relativeVelocity{0};

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace pt
