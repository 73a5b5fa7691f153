#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace pt {

class PhysicsWorld;
class Rigidbody;

namespace physics {
struct Proxy;
}

// Base of every collider. A collider on an object with a rigid body (its own or a parent's)
// becomes part of that body; others are static. Triggers report overlaps and never push.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  // Friction and bounce; unset: the world's default material.
  ColliderMaterial material;

  // The body this collider moves with (its own object's or the nearest parent's), or null.
  Rigidbody* AttachedRigidbody() const;
  // World bounds of the collider as the physics world sees it.
  Bounds GetBounds() const;
  // Nearest point of the collider's bounds to `point`.
  Vec3 ClosestPointOnBounds(const Vec3& point) const { return GetBounds().ClosestPoint(point); }
  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger) {
    isTrigger = trigger;
    MarkChanged();
  }
  // The physics world re-reads a collider's fields when it moves, is enabled or disabled, or
  // belongs to a body (those are read before every step and query). A static collider whose
  // fields (size, centre, radius, trigger flag, material) are written later in code says so
  // here; SetTrigger and the mesh setters do it themselves.
  void MarkChanged();

  void Awake() override;
  void OnDestroy() override;
  void OnActiveStateChanged(bool active) override;

  static void Reflect(TypeBuilder<Collider>& t);

  // --- Physics module internals ---------------------------------------------------------------
  // The shape for the given world scale, centred on the collider's own centre (the world puts
  // it at `Center()` in the object's space). Null when the parameters make no shape.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
  // The offset of the shape in the object's space (unscaled).
  virtual Vec3 Center() const { return Vec3(0); }
  // Shape parameters, compared on every sync so that writes to fields take effect.
  using Signature = std::array<float, 8>;
  virtual Signature ShapeSignature() const = 0;
  // Character controllers count as bodies for contacts (they move like kinematic bodies).
  virtual bool IsController() const { return false; }
  // Meshes need internal-edge fixing on their contacts.
  virtual bool IsMesh() const { return false; }
  uint32_t Serial() const { return serial_; }
  PhysicsWorld* World() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  uint32_t serial_ = 0;  // creation order in the world: events go out in this order
  int slot_ = -1;        // index in the world's collider list
  bool queued_ = false;  // in the world's list of colliders to sync
  bool polled_ = false;  // in the world's list of colliders synced every time (controllers)
  std::unique_ptr<btCollisionShape> shape_;    // built for appliedScale_
  std::unique_ptr<btCollisionObject> object_;  // own object (static, trigger, controller)
  std::unique_ptr<physics::Proxy> proxy_;
  Rigidbody* body_ = nullptr;  // attached body
  bool live_ = false;          // enabled on an active, living object at the last sync
  bool part_ = false;          // a solid shape inside body_'s compound
  bool inWorld_ = false;       // own object added to the Bullet world
  bool awake_ = false;         // own object in the world's list of awake objects
  Signature applied_{};
  bool shapeBuilt_ = false;  // BuildShape ran for applied_ and appliedScale_
  Vec3 appliedScale_{0};
  int appliedLayer_ = -1;
  bool appliedTrigger_ = false;
  uint64_t seenVersion_ = 0;
  Vec3 partPosition_{0};  // a part's pose in its body's space at the last rebuild
  Quat partRotation_{1, 0, 0, 0};
};

}  // namespace pt
