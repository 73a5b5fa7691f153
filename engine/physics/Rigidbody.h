#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class btRigidBody;
class btCollisionShape;

namespace pt {

class Collider;
class PhysicsWorld;

namespace physics {
struct Proxy;
}

// How a body meets what it moves towards. Discrete steps may let a fast body sink into the
// ground for a step before contacts push it out; continuous bodies are swept along each step's
// motion and stopped where they would reach into static or kinematic colliders.
enum CollisionDetectionMode : int { kDiscrete = 0, kContinuous = 1 };

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Axes a body may not move or turn about (bits as scene files write them).
enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

// A simulated body. Its colliders are those on its object and on children without a body of
// their own. Fields may be written at any time; the physics world applies them before its next
// step or query (for a resting body, after MarkChanged).
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;          // linear: v ← v / (1 + drag·dt) each step, any value ≥ 0
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;  // moved by code only; leaving it starts the body at rest
  int constraints = kConstraintsNone;
  int collisionDetectionMode = kDiscrete;

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  bool FreezeRotation() const { return (constraints & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);
  void SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    MarkChanged();
  }
  void SetUseGravity(bool on) {
    useGravity = on;
    MarkChanged();
  }
  void SetDrag(float d) {
    drag = d;
    MarkChanged();
  }
  void SetMass(float m) {
    mass = m;
    MarkChanged();
  }
  // The physics world reads the fields of awake bodies (moving, or moved by code) before every
  // step and query. A resting body (asleep, or kinematic and still) is not watched: code that
  // writes its fields directly says so here; the setters, forces, velocity writes and moves do
  // it themselves.
  void MarkChanged();

  // Forces act during the next physics step; impulses and velocity changes at once.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, at full strength there and fading linearly to nothing at
  // `radius` (measured to the nearest point of the body's colliders); nothing beyond it.
  // `upwardsModifier` lowers the centre of the push, lifting the body.
  void AddExplosionForce(float force, const Vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  Vec3 Position() const;
  Quat Rotation() const;
  // Moves a kinematic body to a pose over the next step (pushing what it meets).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  Vec3 WorldCenterOfMass() const { return Position(); }

  void Awake() override;
  void OnDestroy() override;
  void OnActiveStateChanged(bool active) override;

  static void Reflect(TypeBuilder<Rigidbody>& t);

  // --- Physics module internals ---------------------------------------------------------------
  btRigidBody* Body() const { return body_.get(); }
  bool Dynamic() const { return !appliedKinematic_; }

 private:
  friend class PhysicsWorld;
  void ApplyForce(const Vec3& force, const Vec3* at, ForceMode mode);
  float SafeMass() const;

  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  bool live_ = false;           // on an active, living object at the last sync
  bool inWorld_ = false;        // added to the Bullet world
  bool listedDynamic_ = false;  // was dynamic when added (Bullet steps only those)
  bool dirty_ = true;           // its set of parts changed: the shape is rebuilt
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> shape_;  // compound or empty; a lone part uses its own
  std::unique_ptr<physics::Proxy> proxy_;
  std::vector<Collider*> parts_;  // solid colliders, in shape child order
  uint64_t seenVersion_ = 0;
  float appliedMass_ = -1;
  bool appliedKinematic_ = false;
  bool appliedGravity_ = true;
  int appliedConstraints_ = -1;
  int appliedLayer_ = -1;
  bool moving_ = false;              // kinematic, in the world's list of moving ones
  bool listed_ = false;              // in the world's list of bodies synced at every sync
  std::vector<Collider*> attached_;  // colliders moving with it (parts and triggers)
  int wokeAt_ = 0;                   // kinematic: the step that sees its last move
  Vec3 stepVelocity_{0};
  Vec3 preStepPosition_{0};  // continuous bodies: the pose before the current step
  Quat preStepRotation_{1, 0, 0,
                        0};  // velocity at the start of the current step (before the solver)
};

}  // namespace pt
