// Mirroring bodies and joints into Bullet: shapes of one or several parts, mass, kinematic
// state, gravity, frozen axes, and code moves and turns.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

using physics::Proxy;
using physics::ProxyOf;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

// --- Bodies and joints -------------------------------------------------------------------------

void PhysicsWorld::SyncBody(Rigidbody& b) {
  const bool live = b.IsAlive() && b.GetGameObject().ActiveInHierarchy();
  b.live_ = live;
  if (!live) {
    if (b.inWorld_)
      for (Collider* c : b.parts_) WakeTouching(*c);
    RemoveBody(b);
    return;
  }
  if (b.dirty_) RebuildBody(b);
  ApplyBodyState(b, false);
  Transform& tr = b.GetTransform();
  const bool moved = tr.Version() != b.seenVersion_;
  if (moved || !b.inWorld_) {
    btTransform pose = ToBt(tr.Position(), tr.Rotation());
    // Turned in place by code (the dog tilted along the slope): its ends must not swing into
    // the ground.
    if (moved && b.inWorld_ && !b.appliedKinematic_) {
      const btTransform& was = b.body_->getWorldTransform();
      if ((was.getOrigin() - pose.getOrigin()).length2() < 1e-8f &&
          std::abs(was.getRotation().dot(pose.getRotation())) < 1.0f - 1e-7f) {
        const float lift = TurnOverlap(b, was, pose);
        if (lift > 0) {
          tr.SetPosition(tr.Position() + Up() * lift);
          pose.setOrigin(ToBt(tr.Position()));
        }
      }
    }
    b.body_->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation start, so Bullet derives
    // its velocity from the move; a teleported dynamic body starts afresh.
    if (!b.appliedKinematic_ || !b.inWorld_) b.body_->setInterpolationWorldTransform(pose);
    b.seenVersion_ = tr.Version();
    if (!b.appliedKinematic_ && moved) b.body_->activate(true);
    if (b.appliedKinematic_) WakeKinematic(b);
  }
  if (!b.inWorld_)
    AddBody(b);
  else if (moved)
    bullet_->world.updateSingleAabb(b.body_.get());
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
  b.dirty_ = false;
  Transform& tr = b.GetTransform();
  const Vec3 bodyPos = tr.Position();
  const Quat invRot = glm::inverse(tr.Rotation());
  btCollisionShape* shape = &bullet_->empty;
  if (b.shape_) bullet_->graveyard.push_back(std::move(b.shape_));
  auto localPose = [&](Collider& c, Vec3& pos, Quat& rot) {
    Transform& ct = c.GetTransform();
    pos = invRot * (ct.TransformPoint(c.Center()) - bodyPos);
    rot = invRot * ct.Rotation();
    c.partPosition_ = pos;
    c.partRotation_ = rot;
    c.seenVersion_ = ct.Version();
  };
  std::erase_if(b.parts_, [](Collider* c) { return !c->shape_; });
  if (b.parts_.size() == 1) {
    Vec3 pos;
    Quat rot;
    localPose(*b.parts_[0], pos, rot);
    if (glm::length(pos) < 1e-6f && std::abs(std::abs(rot.w) - 1.0f) < 1e-6f)
      shape = b.parts_[0]->shape_.get();
  }
  if (shape == &bullet_->empty && !b.parts_.empty()) {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts_.size()));
    for (Collider* c : b.parts_) {
      Vec3 pos;
      Quat rot;
      localPose(*c, pos, rot);
      compound->addChildShape(ToBt(pos, rot), c->shape_.get());
    }
    shape = compound.get();
    b.shape_ = std::move(compound);
  }
  const bool wasIn = b.inWorld_;
  RemoveBody(b);
  b.body_->setCollisionShape(shape);
  ApplyBodyState(b, true);
  if (wasIn) AddBody(b);
}

void PhysicsWorld::ApplyBodyState(Rigidbody& b, bool force) {
  btRigidBody& body = *b.body_;
  const float mass = b.SafeMass();
  if (b.mass <= 0 && b.appliedMass_ != mass && !b.isKinematic)
    Log::Warning("Rigidbody on '" + b.GetGameObject().Name() + "': mass " + std::to_string(b.mass) +
                 " is not positive; using " + std::to_string(mass));
  if (force || mass != b.appliedMass_ || b.isKinematic != b.appliedKinematic_) {
    const bool wasKinematic = b.appliedKinematic_;
    b.appliedMass_ = mass;
    b.appliedKinematic_ = b.isKinematic;
    int flags = body.getCollisionFlags();
    if (b.isKinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      // Also its inertia in world space, which Bullet keeps from the last dynamic mass
      // otherwise: the solver would let a kinematic body give way by turning, and a body
      // driven into a parked car's offset box would pass into it.
      body.updateInertiaTensor();
      WakeKinematic(b);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(mass, mass, mass);
      if (body.getCollisionShape() != &bullet_->empty)
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
      if (wasKinematic) body.forceActivationState(ACTIVE_TAG);
      if (wasKinematic) {
        // The velocity Bullet derived from code moves is not the body's own: a dropped toy
        // falls from the mouth instead of flying off with the dog's speed.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
      // Bullet integrates only bodies that were dynamic when added: one added kinematic must
      // be added again to move. Its pairs are found again within the next step.
      if (b.inWorld_ && !b.listedDynamic_) {
        RemoveBody(b);
        AddBody(b);
      }
      body.activate(true);
    }
    b.appliedGravity_ = !b.useGravity;  // re-apply below
    b.appliedConstraints_ = -1;
  }
  if (b.useGravity != b.appliedGravity_) {
    b.appliedGravity_ = b.useGravity;
    body.setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  }
  if (b.constraints != b.appliedConstraints_) {
    b.appliedConstraints_ = b.constraints;
    const int k = b.constraints;
    btVector3 angular(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                      k & kFreezeRotationZ ? 0 : 1);
    btVector3 linear(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                     k & kFreezePositionZ ? 0 : 1);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // A frozen axis also loses what it was already doing.
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
  }
  const int layer = b.GetGameObject().Layer();
  if (layer != b.appliedLayer_) {
    b.appliedLayer_ = layer;
    b.proxy_->layer = layer;
    if (b.inWorld_) Refilter(body);
  }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.inWorld_ || !b.body_) return;
  bullet_->world.addRigidBody(b.body_.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
  b.inWorld_ = true;
  b.listedDynamic_ = !b.body_->isStaticOrKinematicObject();
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (!b.inWorld_) return;
  bullet_->world.removeRigidBody(b.body_.get());
  b.inWorld_ = false;
}

void PhysicsWorld::Refilter(btCollisionObject& object) {
  // Re-adding makes the broadphase ask the filter again for every overlap.
  if (btRigidBody::upcast(&object)) {
    Rigidbody* b = ProxyOf(&object)->body;
    RemoveBody(*b);
    AddBody(*b);
  } else {
    Collider& c = *ProxyOf(&object)->single;
    RemoveOwnObject(c);
    AddOwnObject(c);
  }
}

void PhysicsWorld::SyncJoint(ConfigurableJoint& j) {
  Rigidbody* a = j.IsActiveAndEnabled() ? j.GetGameObject().GetComponent<Rigidbody>() : nullptr;
  Rigidbody* b = j.connectedBody.Get();
  if (!a && b && !j.warnedNoBody_ && j.IsActiveAndEnabled()) {
    j.warnedNoBody_ = true;
    Log::Warning("ConfigurableJoint on '" + j.GetGameObject().Name() +
                 "': its object has no Rigidbody, so it couples nothing");
  }
  const bool want =
      a && b && a != b && a->world_ == this && b->world_ == this && a->inWorld_ && b->inWorld_;
  const auto sig = j.MakeSignature();
  if (want && j.constraint_ && j.builtA_ == a && j.builtB_ == b && j.builtSignature_ == sig) return;
  if (j.constraint_) {
    bullet_->world.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.builtA_ = j.builtB_ = nullptr;
  }
  if (!want) return;
  btTransform frameA(btQuaternion::getIdentity(), ToBt(j.anchor * j.GetTransform().LossyScale()));
  btTransform frameB =
      b->body_->getWorldTransform().inverse() * a->body_->getWorldTransform() * frameA;
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body_, *b->body_, frameA, frameB,
                                                            RO_XYZ);
  auto linear = [&](int motion, float& lo, float& hi) {
    if (motion == kJointLocked)
      lo = hi = 0;
    else if (motion == kJointLimited)
      lo = -std::abs(j.linearLimit), hi = std::abs(j.linearLimit);
    else
      lo = 1, hi = -1;  // lower above upper: free
  };
  auto angular = [&](int motion, float low, float high, float& lo, float& hi) {
    if (motion == kJointLocked)
      lo = hi = 0;
    else if (motion == kJointLimited)
      lo = glm::radians(low), hi = glm::radians(high);
    else
      lo = 1, hi = -1;
  };
  btVector3 linLo, linHi, angLo, angHi;
  float lo, hi;
  const int lm[3] = {j.xMotion, j.yMotion, j.zMotion};
  for (int i = 0; i < 3; ++i) {
    linear(lm[i], lo, hi);
    linLo[i] = lo;
    linHi[i] = hi;
  }
  angular(j.angularXMotion, j.lowAngularXLimit, j.highAngularXLimit, lo, hi);
  angLo[0] = lo, angHi[0] = hi;
  angular(j.angularYMotion, -std::abs(j.angularYLimit), std::abs(j.angularYLimit), lo, hi);
  angLo[1] = lo, angHi[1] = hi;
  angular(j.angularZMotion, -std::abs(j.angularZLimit), std::abs(j.angularZLimit), lo, hi);
  angLo[2] = lo, angHi[2] = hi;
  c->setLinearLowerLimit(linLo);
  c->setLinearUpperLimit(linHi);
  c->setAngularLowerLimit(angLo);
  c->setAngularUpperLimit(angHi);
  bullet_->world.addConstraint(c.get(), !j.enableCollision);
  a->body_->activate(true);
  b->body_->activate(true);
  j.constraint_ = std::move(c);
  j.builtA_ = a;
  j.builtB_ = b;
  j.builtSignature_ = sig;
}

}  // namespace pt
