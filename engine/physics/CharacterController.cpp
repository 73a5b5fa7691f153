/*
 * Moves an upright capsule by repeated sweeps instead of forces. Move brings the physics world up
 * to date, sweeps and slides in up to four passes, and writes the transform once at the end. The
 * grounded flag and velocity describe the last move that ran; a rejected call leaves both as they
 * were.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace pt {

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3& scale) const {
  return CapsuleCollider::MakeShape(radius, height, 1, scale);
}

Collider::Signature CharacterController::ShapeSignature() const {
  return {center.x, center.y, center.z, radius, height, 0, 0, 0};
}

int CharacterController::Move(const Vec3& motion) {
  Transform& tr = GetTransform();
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
    Log::Error("CharacterController.Move on '" + GetGameObject().Name() +
               "': the motion is not a finite vector");
    return kCollidedNone;
  }
  PhysicsWorld* world = IsActiveAndEnabled() ? &GetEngine().GetService<PhysicsWorld>() : nullptr;
  if (!world) {
    Log::Error("CharacterController.Move on '" + GetGameObject().Name() +
               "': the controller is disabled or its object inactive");
    return kCollidedNone;
  }
  world->Sync();
  const Vec3 s = glm::abs(tr.LossyScale());
  const float r = std::max(1e-4f, radius * std::max(s.x, s.z));
  // At least two radii high, so `half` never points down and the lower sphere centre stays the
  // lower one.
  const float h = std::max(height * s.y, 2 * r);
  const Vec3 up(0, 1, 0);
  const Vec3 half = up * (h * 0.5f - r);
  const Vec3 start = tr.TransformPoint(center);
  // The smallest upward part of a normal that counts as ground: about 0.707 for a limit of 45
  // degrees.
  const float minUp = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
  const float skin = std::max(0.001f, skinWidth * 0.5f);
  Vec3 pos = start;
  Vec3 remaining = motion;
  int flags = kCollidedNone;
  // Only a pass that hits walkable ground sets this again, so a move that never meets the floor
  // ends ungrounded.
  grounded_ = false;
  // Sweep, stop a skin short of what blocks, and slide the rest along its surface.
  for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
    RaycastHit hit;
    const float len = glm::length(remaining);
    if (!world->CapsuleSweep(pos - half, pos + half, r, remaining, GetGameObject().Layer(), this,
                             hit)) {
      pos += remaining;
      break;
    }
    const Vec3 dir = remaining / len;
    // A hit closer than the skin gives no travel rather than a step backwards.
    const float travel = std::max(0.0f, hit.distance - skin);
    pos += dir * travel;
    if (hit.normal.y >= minUp) {
      flags |= kCollidedBelow;
      grounded_ = true;
    } else if (hit.normal.y < -0.7f) {
      flags |= kCollidedAbove;
    } else {
      flags |= kCollidedSides;
    }
    remaining = dir * (len - travel);
    // Removes the part that runs into the surface: (1, -1, 0) left over on a flat floor becomes
    // (1, 0, 0). Whatever remains after the fourth pass is dropped.
    remaining -= hit.normal * glm::dot(remaining, hit.normal);
  }
  // Applied as a difference, because `pos` follows the capsule's centre and not the object's
  // origin.
  tr.SetPosition(tr.Position() + (pos - start));
  const float dt = GetEngine().GetTime().DeltaTime();
  // Measured from the distance covered, not the motion asked for, so walking into a wall gives no
  // speed towards it.
  velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
  return flags;
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
  t.Base<Collider>()
      .Field("center", &CharacterController::center)
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("skinWidth", &CharacterController::skinWidth);
}

PT_REGISTER_COMPONENT(CharacterController);

}  // namespace pt
