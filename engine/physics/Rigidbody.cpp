/*
 * Carries gameplay calls over to a Bullet body that the physics world creates, keeps in step and
 * forgets. Reads go straight to that body and give zero while there is none. Writes first let the
 * world apply pending field edits, through Refresh or MarkChanged, then change the body and wake
 * it, since Bullet does not integrate a sleeping one. The linear force calls all funnel into
 * ApplyForce, which turns each mode into either a force or an impulse; torque does its own
 * conversion. Position and rotation live in the Transform, not here.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace pt {

using physics::ToBt;
using physics::ToVec;

Rigidbody::Rigidbody() = default;

// Covers a body still attached when it is freed, so the world is not left holding a dangling
// pointer.
Rigidbody::~Rigidbody() {
  if (world_) world_->Forget(*this);
}

void Rigidbody::Awake() {
  GetEngine().GetService<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Forget(*this);
}

float Rigidbody::SafeMass() const {
  // Zero, negative and NaN masses all fail the comparison and become 1e-4; Bullet would treat a
  // mass of 0 as a static body.
  return mass > 1e-4f ? mass : 1e-4f;
}

Vec3 Rigidbody::Velocity() const {
  return body_ ? ToVec(body_->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!body_) return;
  if (world_) world_->Refresh(*this);  // a pending switch from kinematic comes first
  body_->setLinearVelocity(ToBt(v));
  body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return body_ ? ToVec(body_->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!body_) return;
  if (world_) world_->Refresh(*this);
  body_->setAngularVelocity(ToBt(w));
  body_->activate(true);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Touches the three rotation bits only: position bits 14 become 126 when frozen and 14 again
  // when released.
  constraints = freeze ? (constraints | kFreezeRotation) : (constraints & ~kFreezeRotation);
  MarkChanged();
}

void Rigidbody::MarkChanged() {
  if (world_) world_->Poll(*this);
}

// `at` is a world point, or null to push through the centre of mass without any turning.
void Rigidbody::ApplyForce(const Vec3& force, const Vec3* at, ForceMode mode) {
  if (!body_) return;
  // A NaN or infinity would spread into the velocity and then the pose, so the whole call is
  // dropped.
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
    Log::Error("Rigidbody on '" + GetGameObject().Name() + "': force is not a finite vector");
    return;
  }
  if (world_) world_->Refresh(*this);
  // Tested after the refresh, so a body just switched to dynamic already accepts the push.
  if (isKinematic) return;
  const float m = SafeMass();
  Vec3 f = force;
  bool impulse = false;
  switch (mode) {
    case ForceMode::Force:
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: a VelocityChange of 3 on a mass
      // of 2 becomes an impulse of 6 and adds 3 to the velocity.
      f *= m;
      break;
    case ForceMode::Impulse:
      impulse = true;
      break;
    case ForceMode::VelocityChange:
      f *= m;
      impulse = true;
      break;
  }
  // Bullet wants the lever arm from the centre of mass, not a world point.
  btVector3 rel = at ? ToBt(*at) - body_->getCenterOfMassPosition() : btVector3(0, 0, 0);
  // An impulse changes the velocity at once; a force accumulates until the step consumes it.
  if (impulse)
    body_->applyImpulse(ToBt(f), rel);
  else
    body_->applyForce(ToBt(f), rel);
  body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  ApplyForce(force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  ApplyForce(Rotation() * localForce, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  ApplyForce(force, &position, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || isKinematic) return;
  if (world_) world_->Refresh(*this);
  Vec3 t = torque;
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Scale by the inertia about the torque's axis so the change does not depend on mass.
    btVector3 inv = body_->getInvInertiaDiagLocal();
    // The mean of the three local inverse inertias serves for every axis: 1, 2 and 3 give 2, so
    // the torque is halved. A mean of 0, a body that cannot turn, skips the division.
    float avg = (inv.x() + inv.y() + inv.z()) / 3.0f;
    if (avg > 0) t /= avg;
  }
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    body_->applyTorqueImpulse(ToBt(t));
  else
    body_->applyTorque(ToBt(t));
  body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!body_ || !world_ || isKinematic) return;
  Bounds bounds = world_->BodyBounds(*this);
  Vec3 centre = Position();
  // Measured to the nearest point of the body's bounds, so a large body is reached even when its
  // centre lies outside the radius.
  float distance = glm::length(bounds.ClosestPoint(position) - position);
  if (radius > 0 && distance > radius) return;
  // Force 100 with radius 10 at distance 4 gives 60. A radius of 0 or less means no falloff and no
  // limit.
  float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
  // The push comes from a point below the blast by the upwards modifier, lifting the body.
  Vec3 from = position - Vec3(0, upwardsModifier, 0);
  Vec3 dir = centre - from;
  float len = glm::length(dir);
  // With the body right on the push's origin there is no direction to normalise, so it goes
  // straight up.
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  ApplyForce(dir * strength, nullptr, mode);
}

bool Rigidbody::IsSleeping() const {
  // Asks for the kinematic state last applied to Bullet, not the field, which may hold an edit
  // still pending.
  return body_ && !appliedKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic) return;
  // Pending edits go to the world before the velocities are cleared and the body is put to sleep.
  MarkChanged();
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  MarkChanged();
  if (body_) body_->activate(true);
}

Vec3 Rigidbody::Position() const {
  return GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  return GetTransform().Rotation();
}

void Rigidbody::MovePosition(const Vec3& position) {
  // Only the Transform is written; the Bullet body gets no new pose here, and a dynamic one is
  // just woken.
  GetTransform().SetPosition(position);
  if (body_ && !isKinematic) body_->activate(true);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  if (body_ && !isKinematic) body_->activate(true);
}

void Rigidbody::OnActiveStateChanged(bool) {
  // Its colliders (on its object and on children without a body of their own) change body.
  if (world_) world_->BodyChanged(*this);
  MarkChanged();
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep);
}

PT_REGISTER_COMPONENT(Rigidbody);

}  // namespace pt
