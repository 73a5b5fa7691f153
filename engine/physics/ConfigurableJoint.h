#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class btTypedConstraint;

namespace pt {

class PhysicsWorld;
class Rigidbody;

// How a joint treats one axis: held in place, held within a limit, or left free.
enum JointMotion : int { kJointLocked = 0, kJointLimited = 1, kJointFree = 2 };

// Ties the rigid body on this object to `connectedBody`. The anchor is `anchor` in this
// object's space; the connected body keeps the pose it has relative to it at the moment the
// joint connects, so moving this object first places the coupling. With no connected body the
// joint does nothing (it is disconnected).
class ConfigurableJoint : public Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  Handle<Rigidbody> connectedBody;
  Vec3 anchor{0};
  int xMotion = kJointFree, yMotion = kJointFree, zMotion = kJointFree;
  int angularXMotion = kJointFree, angularYMotion = kJointFree, angularZMotion = kJointFree;
  float linearLimit = 0;  // distance each limited linear axis may move from the anchor
  // Angles in degrees for limited angular axes (x from low to high, y and z within ±limit).
  float lowAngularXLimit = 0, highAngularXLimit = 0, angularYLimit = 0, angularZLimit = 0;
  bool enableCollision = false;

  void Connect(Rigidbody* body) { connectedBody = body; }
  void Disconnect() { connectedBody = nullptr; }
  // Whether the coupling is in force (both bodies present and active).
  bool IsConnected() const { return constraint_ != nullptr; }

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<ConfigurableJoint>& t);

 private:
  friend class PhysicsWorld;
  using Signature = std::array<float, 12>;
  Signature MakeSignature() const;

  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  Signature builtSignature_{};
  bool warnedNoBody_ = false;
};

}  // namespace pt
