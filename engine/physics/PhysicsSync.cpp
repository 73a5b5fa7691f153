// Mirroring the scene's colliders into Bullet: what changed since the last sync, each
// collider's own object or its place in its body's compound.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

using physics::Proxy;
using physics::ProxyOf;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

// --- Mirroring the scene -----------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
  for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (auto& comp : t->GetGameObject().Components())
      if (comp->IsAlive())
        if (auto* body = dynamic_cast<Rigidbody*>(comp.get())) return body->world_ ? body : nullptr;
  }
  return nullptr;
}

void PhysicsWorld::Sync() {
  Compact();
  // What moved or changed since the last sync: the colliders and bodies on those objects.
  engine_.TakeChanged(changeChannel_, changed_);
  for (Transform* t : changed_)
    for (const auto& comp : t->GetGameObject().Components()) {
      if (auto* c = dynamic_cast<Collider*>(comp.get())) {
        if (c->world_ == this) MarkDirty(*c);
      } else if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->world_ == this) {
        Poll(*b);
      }
    }
  for (size_t i = 0; i < active_.size(); ++i)
    if (active_[i]->live_ && !active_[i]->IsAlive()) BodyChanged(*active_[i]);  // destroyed
  // The changed colliders, then those of awake bodies (their fields are read every time) and
  // the character controllers. A static collider or a resting body nobody touched costs
  // nothing here.
  std::swap(syncing_, dirty_);
  for (Collider* c : syncing_) c->queued_ = false;
  for (Collider* c : syncing_) {
    SyncCollider(*c);
    if (c->IsController() && !c->polled_) {
      c->polled_ = true;
      polled_.push_back(c);
    }
  }
  syncing_.clear();
  for (Collider* c : polled_) SyncCollider(*c);
  // Syncing a collider can move it to another body, which then joins the list.
  for (size_t i = 0; i < active_.size(); ++i) {
    attachedScratch_ = active_[i]->attached_;
    for (Collider* c : attachedScratch_) SyncCollider(*c);
  }
  for (Rigidbody* b : active_)
    if (b->dirty_) {
      b->parts_.clear();
      for (Collider* c : b->attached_)
        if (c->part_) b->parts_.push_back(c);
      // Compound children in creation order, whatever order the colliders changed in.
      std::sort(b->parts_.begin(), b->parts_.end(),
                [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
    }
  for (Rigidbody* b : active_) SyncBody(*b);
  for (ConfigurableJoint* j : joints_) SyncJoint(*j);
  if (refilterAll_) {
    refilterAll_ = false;
    for (Collider* c : colliders_)
      if (c->inWorld_) Refilter(*c->object_);
    for (Rigidbody* b : bodies_)
      if (b->inWorld_) Refilter(*b->body_);
  }
  bullet_->graveyard.clear();
}

void PhysicsWorld::Poll(Rigidbody& b) {
  if (b.listed_ || b.world_ != this) return;
  b.listed_ = true;
  active_.push_back(&b);
}

void PhysicsWorld::Refresh(Rigidbody& b) {
  Poll(b);
  ApplyBodyState(b, false);
}

void PhysicsWorld::MarkRebuild(Rigidbody& b) {
  b.dirty_ = true;
  Poll(b);
}

void PhysicsWorld::UpdateActiveBodies() {
  // Bodies Bullet woke in the step (hit by another, or on an island that woke).
  const auto& bodies = bullet_->world.getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i)
    if (bodies[i]->isActive())
      if (const Proxy* p = ProxyOf(bodies[i]); p && p->body) Poll(*p->body);
  std::erase_if(active_, [](Rigidbody* b) {
    const bool keep = b->dirty_ || (b->live_ && b->inWorld_ &&
                                    (b->appliedKinematic_ ? b->moving_ : b->body_->isActive()));
    if (keep) return false;
    b->listed_ = false;
    b->stepVelocity_ = Vec3(0);
    return true;
  });
}

void PhysicsWorld::SetBody(Collider& c, Rigidbody* body) {
  if (body == c.body_) return;
  if (c.body_) std::erase(c.body_->attached_, &c);
  c.body_ = body;
  if (body) {
    body->attached_.push_back(&c);
    Poll(*body);
  }
}

void PhysicsWorld::SyncCollider(Collider& c) {
  const bool live = c.IsActiveAndEnabled();
  if (!live && !c.live_) return;
  Transform& tr = c.GetTransform();
  // Which body it belongs to and its scale change only with its transform (moving, scaling or
  // re-parenting bumps the version) or with bodies coming and going; the many colliders that
  // stand still skip the search.
  const bool recheck = live && (tr.Version() != c.seenVersion_ || !c.live_);
  Rigidbody* body = !live ? nullptr : recheck ? FindBodyFor(c) : c.body_;
  const bool part = body && !c.isTrigger && !c.IsController();
  const int layer = c.GetGameObject().Layer();
  const bool modeChanged = live != c.live_ || body != c.body_ || part != c.part_ ||
                           c.isTrigger != c.appliedTrigger_ || layer != c.appliedLayer_;
  Vec3 scale = recheck ? tr.LossyScale() : c.appliedScale_;
  Collider::Signature sig = c.ShapeSignature();
  const bool shapeChanged =
      live && (sig != c.applied_ || scale != c.appliedScale_ || !c.shapeBuilt_);
  if (!modeChanged && !shapeChanged) {
    if (tr.Version() == c.seenVersion_) return;
    if (c.inWorld_) {
      // A solid static moved away from under sleeping bodies: they must notice.
      if (!c.body_ && !c.isTrigger) WakeTouching(c);
      SetOwnPose(c);
    } else if (c.part_ && c.body_) {
      TrackPartPose(c);
    }
    return;
  }
  // Parts live inside their body's compound: the body takes the change.
  if (c.part_ && c.body_) MarkRebuild(*c.body_);
  if (part) MarkRebuild(*body);
  if (c.live_) WakeTouching(c);
  RemoveOwnObject(c);
  if (shapeChanged) {
    // A part of a moving body keeps its old shape and pose at hand: the new one must not end
    // up inside the ground.
    const bool resting = !modeChanged && c.part_ && c.body_ && c.body_->inWorld_ &&
                         c.body_->Dynamic() && c.shape_ && c.shape_->isConvex();
    std::unique_ptr<btCollisionShape> old = std::move(c.shape_);
    btTransform oldPose;
    if (resting) {
      Transform& bt = c.body_->GetTransform();
      oldPose =
          ToBt(bt.Position() + bt.Rotation() * c.partPosition_, bt.Rotation() * c.partRotation_);
    }
    // Built once per set of parameters, even when they make no shape (and say why).
    c.shape_ = c.BuildShape(scale);
    c.shapeBuilt_ = true;
    if (resting && c.shape_ && c.shape_->isConvex()) KeepOutOfStatics(c, *old, oldPose);
    if (old) bullet_->graveyard.push_back(std::move(old));
  }
  c.live_ = live;
  SetBody(c, body);
  c.part_ = part;
  c.applied_ = sig;
  c.appliedScale_ = scale;
  c.appliedTrigger_ = c.isTrigger;
  c.appliedLayer_ = layer;
  c.proxy_->body = body;
  c.proxy_->layer = layer;
  c.proxy_->trigger = c.isTrigger;
  if (live && !part) RebuildOwnObject(c);
}

void PhysicsWorld::RebuildOwnObject(Collider& c) {
  if (!c.shape_) return;
  if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(c.proxy_.get());
  int flags = (c.IsController() || c.body_) ? btCollisionObject::CF_KINEMATIC_OBJECT
                                            : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Every contact goes through ContactAdded: materials, and the ground meshes' own fixes.
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  // Everything rests like Bullet's own static bodies; triggers and kinematic objects wake for
  // the steps in which they change (WakeOwnObject).
  o.forceActivationState(ISLAND_SLEEPING);
  AddOwnObject(c);
  SetOwnPose(c);
}

void PhysicsWorld::AddOwnObject(Collider& c) {
  if (c.inWorld_ || !c.object_) return;
  bullet_->AddLoose(*c.object_);
  c.inWorld_ = true;
  WakeOwnObject(c);
}

void PhysicsWorld::RemoveOwnObject(Collider& c) {
  if (!c.inWorld_) return;
  bullet_->RemoveLoose(*c.object_);
  c.inWorld_ = false;
}

void PhysicsWorld::WakeOwnObject(Collider& c) {
  // Bullet tests a pair only while one side is awake; a pair of resting objects keeps the
  // contacts it had, which are still right. So a trigger or a kinematic object is awake only
  // for the step after it came or moved: its new contacts are found then, and a puzzle of a
  // hundred resting tiles costs nothing. Solid statics never wake (bodies resting on them
  // are woken by WakeTouching instead).
  btCollisionObject& o = *c.object_;
  if (o.isStaticObject() && o.hasContactResponse()) return;
  o.forceActivationState(ACTIVE_TAG);
  if (c.awake_) return;
  c.awake_ = true;
  awakeObjects_.push_back(&c);
}

void PhysicsWorld::RestAfterStep() {
  // Every change so far has been through one step's contact search.
  for (Collider* c : awakeObjects_) {
    c->awake_ = false;
    if (c->object_) c->object_->forceActivationState(ISLAND_SLEEPING);
  }
  awakeObjects_.clear();
  // Kinematic bodies rest once a step found them where they were: Bullet then derived a zero
  // velocity from their last move, so resting changes nothing they push.
  std::erase_if(movingKinematic_, [this](Rigidbody* b) {
    if (b->wokeAt_ >= steps_) return false;
    b->moving_ = false;
    if (b->body_ && b->appliedKinematic_) {
      b->body_->forceActivationState(ISLAND_SLEEPING);
      b->body_->setLinearVelocity(btVector3(0, 0, 0));
      b->body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    return true;
  });
}

void PhysicsWorld::WakeKinematic(Rigidbody& b) {
  b.body_->forceActivationState(ACTIVE_TAG);
  b.body_->setDeactivationTime(0);
  b.wokeAt_ = steps_ + 1;  // the step that derives its velocity from this move
  if (b.moving_) return;
  b.moving_ = true;
  movingKinematic_.push_back(&b);
}

void PhysicsWorld::SetOwnPose(Collider& c) {
  Transform& tr = c.GetTransform();
  Vec3 p = tr.TransformPoint(c.Center());
  btTransform pose = ToBt(p, tr.Rotation());
  c.object_->setWorldTransform(pose);
  c.object_->setInterpolationWorldTransform(pose);
  c.seenVersion_ = tr.Version();
  if (!c.inWorld_) return;
  bullet_->world.updateSingleAabb(c.object_.get());
  WakeOwnObject(c);
}

void PhysicsWorld::TrackPartPose(Collider& c) {
  // A part on a child object: its place in the body's compound changes only when the child
  // moves relative to the body, not when the body itself moves.
  Transform& ct = c.GetTransform();
  c.seenVersion_ = ct.Version();
  Transform& bt = c.body_->GetTransform();
  if (&ct == &bt) return;
  const Quat invRot = glm::inverse(bt.Rotation());
  const Vec3 pos = invRot * (ct.TransformPoint(c.Center()) - bt.Position());
  const Quat rot = invRot * ct.Rotation();
  constexpr float kTolerance = 1e-4f;
  if (glm::length(pos - c.partPosition_) > kTolerance ||
      std::abs(glm::dot(rot, c.partRotation_)) < 1.0f - kTolerance)
    MarkRebuild(*c.body_);
}

void PhysicsWorld::WakeTouching(const Collider& c) {
  for (const Touch& t : previous_) {
    if (!t.a || !t.b || (t.a != &c && t.b != &c) || t.trigger) continue;
    const Collider* other = t.a == &c ? t.b : t.a;
    if (other->body_ && other->body_->body_ && other->body_->Dynamic())
      other->body_->body_->activate(true);
  }
}

}  // namespace pt
