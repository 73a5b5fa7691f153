#pragma once
#include "engine/physics/Collider.h"

namespace pt {

// What a controller move touched.
enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4
};

// A capsule moved by code: Move sweeps it along a displacement and slides it along whatever
// blocks it. It is not pushed by physics; triggers see it as a body.
class CharacterController : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2.0f;       // caps included
  float slopeLimit = 45.0f;  // degrees: steeper surfaces are walls
  float skinWidth = 0.08f;

  // Moves by `motion` (world units), sliding along obstacles; returns CollisionFlags bits.
  int Move(const Vec3& motion);
  bool IsGrounded() const { return grounded_; }
  // The velocity of the last move.
  Vec3 Velocity() const { return velocity_; }

  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  Vec3 Center() const override { return center; }
  Signature ShapeSignature() const override;
  bool IsController() const override { return true; }
  static void Reflect(TypeBuilder<CharacterController>& t);

 private:
  bool grounded_ = false;
  Vec3 velocity_{0};
};

}  // namespace pt
