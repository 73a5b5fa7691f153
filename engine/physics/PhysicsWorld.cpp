#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

using physics::ContactAdded;
using physics::FiniteVec;
using physics::Proxy;
using physics::ProxyOf;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

// --- Set-up ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  matrix_.fill(~0u);
  bullet_ = std::make_unique<physics::Bullet>(*this);
  gContactAddedCallback = &ContactAdded;
  LoadSettings();
  bullet_->world.setGravity(ToBt(gravity_));
  changeChannel_ = engine_.AddChangeChannel();
  stepHook_ = engine_.AddPhaseHook(Phase::PhysicsStep,
                                   [this] { Step(engine_.GetTime().FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemovePhaseHook(stepHook_);
  for (ConfigurableJoint* j : joints_)
    if (j) {
      if (j->constraint_) bullet_->world.removeConstraint(j->constraint_.get());
      j->constraint_.reset();
      j->world_ = nullptr;
    }
  for (Collider* c : colliders_)
    if (c) {
      RemoveOwnObject(*c);
      c->world_ = nullptr;
    }
  for (Rigidbody* b : bodies_)
    if (b) {
      RemoveBody(*b);
      b->world_ = nullptr;
    }
}

void PhysicsWorld::LoadSettings() {
  const auto& raw = engine_.GetSettings().Raw();
  if (!raw.is_object() || !raw.contains("physics")) return;
  const auto& section = raw["physics"];
  const std::string where = "settings.json, \"physics\"";
  if (!section.is_object()) {
    Log::Error(where + ": expected an object");
    return;
  }
  if (section.contains("gravity")) {
    const auto& g = section["gravity"];
    if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number())
      gravity_ = Vec3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
    else
      Log::Error(where + " \"gravity\": expected three numbers");
  }
  if (section.contains("sleeping")) {
    const auto& sleep = section["sleeping"];
    auto read = [&](const char* key, float& out) {
      if (!sleep.contains(key)) return;
      if (sleep[key].is_number() && sleep[key].get<float>() >= 0)
        out = sleep[key].get<float>();
      else
        Log::Error(where + " \"sleeping\" \"" + key + "\": expected a number of 0 or more");
    };
    if (!sleep.is_object()) {
      Log::Error(where + " \"sleeping\": expected an object");
    } else {
      read("linearVelocity", sleepLinear_);
      read("angularVelocity", sleepAngular_);
      read("time", sleepTime_);
    }
  }
  if (section.contains("defaultMaterial")) {
    std::string err;
    if (!PhysicMaterial::FromJson(section["defaultMaterial"], defaultMaterial_, err))
      Log::Error(where + " \"defaultMaterial\": " + err);
  }
  if (section.contains("keepAboveGround")) {
    const auto& list = section["keepAboveGround"];
    if (!list.is_array())
      Log::Error(where + " \"keepAboveGround\": expected a list of layer names");
    else
      for (const auto& name : list) {
        const int layer =
            name.is_string() ? engine_.GetSettings().LayerIndex(name.get<std::string>()) : -1;
        if (layer < 0)
          Log::Error(where + " \"keepAboveGround\": unknown layer " + name.dump());
        else
          guardedLayers_ |= 1u << layer;
      }
  }
  if (section.contains("ignoreCollisions")) {
    const auto& list = section["ignoreCollisions"];
    if (!list.is_array()) {
      Log::Error(where + " \"ignoreCollisions\": expected a list of layer name pairs");
      return;
    }
    for (const auto& pair : list) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        Log::Error(where + " \"ignoreCollisions\": each entry must be two layer names, got " +
                   pair.dump());
        continue;
      }
      int a = engine_.GetSettings().LayerIndex(pair[0].get<std::string>());
      int b = engine_.GetSettings().LayerIndex(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        Log::Error(where + " \"ignoreCollisions\": unknown layer in " + pair.dump());
        continue;
      }
      IgnoreLayerCollision(a, b, true);
    }
  }
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!FiniteVec(gravity)) {
    Log::Error("Physics.SetGravity: gravity must be a finite vector");
    return;
  }
  gravity_ = gravity;
  bullet_->world.setGravity(ToBt(gravity));
  for (Rigidbody* b : bodies_)
    if (b) b->appliedGravity_ = !b->useGravity;  // forces the gravity to be applied again
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics.IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) +
               " and " + std::to_string(b));
    return;
  }
  if (ignore) {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
  refilterAll_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (matrix_[a] >> b) & 1u;
}

int PhysicsWorld::BodyCount() const {
  return static_cast<int>(
      std::count_if(bodies_.begin(), bodies_.end(), [](Rigidbody* b) { return b && b->inWorld_; }));
}

int PhysicsWorld::ColliderCount() const {
  return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                        [](Collider* c) { return c && c->live_; }));
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
  return bullet_->world;
}

// --- Registration ------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  c.serial_ = nextSerial_++;
  c.slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.proxy_ = std::make_unique<Proxy>();
  c.proxy_->single = &c;
  c.proxy_->controller = c.IsController();
  if (changeChannel_ >= 0) c.GetTransform().Watch(changeChannel_);
  MarkDirty(c);
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.queued_ || c.world_ != this) return;
  c.queued_ = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
  // Colliders under the body: on its object and its children, found the way AttachedRigidbody
  // finds their body; each looks again at the next sync.
  std::vector<Transform*> stack{&b.GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (const auto& comp : t->GetGameObject().Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) {
        c->seenVersion_ = 0;  // looks for its body again
        MarkDirty(*c);
      }
    for (Transform* child : t->Children()) stack.push_back(child);
  }
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.world_) return;
  b.world_ = this;
  b.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  b.proxy_ = std::make_unique<Proxy>();
  b.proxy_->body = &b;
  b.proxy_->parts = &b.parts_;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bullet_->empty, btVector3(1, 1, 1));
  info.m_startWorldTransform = ToBt(b.GetTransform().Position(), b.GetTransform().Rotation());
  b.body_ = std::make_unique<btRigidBody>(info);
  b.body_->setUserPointer(b.proxy_.get());
  b.body_->setFlags(b.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body_->setCollisionFlags(b.body_->getCollisionFlags() |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b.body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
  b.body_->setDamping(0, 0);
  b.seenVersion_ = b.GetTransform().Version();
  b.dirty_ = true;
  if (changeChannel_ >= 0) b.GetTransform().Watch(changeChannel_);
  BodyChanged(b);
}

void PhysicsWorld::Register(ConfigurableJoint& j) {
  if (j.world_) return;
  j.world_ = this;
  j.slot_ = static_cast<int>(joints_.size());
  joints_.push_back(&j);
}

void PhysicsWorld::Forget(Collider& c) {
  if (c.world_ != this) return;
  WakeTouching(c);
  DropTouchesOf(c);
  RemoveOwnObject(c);
  if (c.part_ && c.body_) {
    // The body's compound still points at this shape: keep it until the body is rebuilt.
    std::erase(c.body_->parts_, &c);
    c.body_->dirty_ = true;
    if (c.shape_) bullet_->graveyard.push_back(std::move(c.shape_));
  }
  c.object_.reset();
  c.shape_.reset();
  if (c.queued_) std::erase(dirty_, &c);
  if (c.polled_) std::erase(polled_, &c);
  c.queued_ = c.polled_ = false;
  if (c.slot_ >= 0 && c.slot_ < static_cast<int>(colliders_.size())) colliders_[c.slot_] = nullptr;
  holes_ = true;
  c.world_ = nullptr;
  c.body_ = nullptr;
  c.live_ = c.part_ = false;
}

void PhysicsWorld::Forget(Rigidbody& b) {
  if (b.world_ != this) return;
  BodyChanged(b);
  for (ConfigurableJoint* j : joints_)
    if (j && j->constraint_ && (j->builtA_ == &b || j->builtB_ == &b)) {
      bullet_->world.removeConstraint(j->constraint_.get());
      j->constraint_.reset();
      j->builtA_ = j->builtB_ = nullptr;
    }
  for (Collider* c : b.parts_) WakeTouching(*c);
  RemoveBody(b);
  for (Collider* c : polled_)
    if (c->body_ == &b) {
      // Detached: rebuilt on its own (or on another body) at the next sync.
      MarkDirty(*c);
      RemoveOwnObject(*c);
      c->body_ = nullptr;
      c->part_ = false;
      c->live_ = false;
      c->proxy_->body = nullptr;
    }
  if (b.shape_) bullet_->graveyard.push_back(std::move(b.shape_));
  b.body_.reset();
  if (b.slot_ >= 0 && b.slot_ < static_cast<int>(bodies_.size())) bodies_[b.slot_] = nullptr;
  holes_ = true;
  b.world_ = nullptr;
}

void PhysicsWorld::Forget(ConfigurableJoint& j) {
  if (j.world_ != this) return;
  if (j.constraint_) bullet_->world.removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  if (j.slot_ >= 0 && j.slot_ < static_cast<int>(joints_.size())) joints_[j.slot_] = nullptr;
  holes_ = true;
  j.world_ = nullptr;
}

void PhysicsWorld::Compact() {
  if (!holes_) return;
  std::erase(colliders_, nullptr);
  std::erase(bodies_, nullptr);
  std::erase(joints_, nullptr);
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = static_cast<int>(i);
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<int>(i);
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->slot_ = static_cast<int>(i);
  holes_ = false;
}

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
  // What moved or changed since the last sync: the colliders on those objects.
  engine_.TakeChanged(changeChannel_, changed_);
  for (Transform* t : changed_)
    for (const auto& comp : t->GetGameObject().Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) MarkDirty(*c);
  for (Rigidbody* b : bodies_)
    if (b->live_ && !b->IsAlive()) BodyChanged(*b);  // destroyed: dead at once
  // The changed colliders, then those of bodies (their fields are read every time). A static
  // collider nobody touched costs nothing here.
  std::swap(syncing_, dirty_);
  for (Collider* c : syncing_) c->queued_ = false;
  for (Collider* c : syncing_) {
    SyncCollider(*c);
    if ((c->body_ || c->IsController()) && !c->polled_) {
      c->polled_ = true;
      polled_.push_back(c);
    }
  }
  syncing_.clear();
  for (size_t i = 0; i < polled_.size(); ++i) SyncCollider(*polled_[i]);
  std::erase_if(polled_, [](Collider* c) {
    c->polled_ = c->body_ || c->IsController();
    return !c->polled_;
  });
  bool anyDirty = false;
  for (Rigidbody* b : bodies_)
    if (b->dirty_) {
      b->parts_.clear();
      anyDirty = true;
    }
  if (anyDirty) {
    for (Collider* c : polled_)
      if (c->part_ && c->body_ && c->body_->dirty_) c->body_->parts_.push_back(c);
    // Compound children in creation order, whatever order the colliders changed in.
    for (Rigidbody* b : bodies_)
      if (b->dirty_)
        std::sort(b->parts_.begin(), b->parts_.end(),
                  [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
  }
  for (Rigidbody* b : bodies_) SyncBody(*b);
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
  if (c.part_ && c.body_) c.body_->dirty_ = true;
  if (part) body->dirty_ = true;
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
  c.body_ = body;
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
  // Solid statics rest like Bullet's own static bodies; the rest must notice sleeping bodies.
  if (flags & btCollisionObject::CF_STATIC_OBJECT && !c.isTrigger)
    o.forceActivationState(ISLAND_SLEEPING);
  else
    o.forceActivationState(DISABLE_DEACTIVATION);
  AddOwnObject(c);
  SetOwnPose(c);
}

void PhysicsWorld::AddOwnObject(Collider& c) {
  if (c.inWorld_ || !c.object_) return;
  bullet_->world.addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
  c.inWorld_ = true;
}

void PhysicsWorld::RemoveOwnObject(Collider& c) {
  if (!c.inWorld_) return;
  bullet_->world.removeCollisionObject(c.object_.get());
  c.inWorld_ = false;
}

void PhysicsWorld::SetOwnPose(Collider& c) {
  Transform& tr = c.GetTransform();
  Vec3 p = tr.TransformPoint(c.Center());
  btTransform pose = ToBt(p, tr.Rotation());
  c.object_->setWorldTransform(pose);
  c.object_->setInterpolationWorldTransform(pose);
  c.seenVersion_ = tr.Version();
  if (c.inWorld_) bullet_->world.updateSingleAabb(c.object_.get());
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
    c.body_->dirty_ = true;
}

void PhysicsWorld::WakeTouching(const Collider& c) {
  for (const Touch& t : previous_) {
    if (!t.a || !t.b || (t.a != &c && t.b != &c) || t.trigger) continue;
    const Collider* other = t.a == &c ? t.b : t.a;
    if (other->body_ && other->body_->body_ && other->body_->Dynamic())
      other->body_->body_->activate(true);
  }
}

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
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(mass, mass, mass);
      if (body.getCollisionShape() != &bullet_->empty)
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
      if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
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
    bullet_->world.removeCollisionObject(&object);
    bullet_->world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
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

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  if (delivering_) {
    Log::Error("PhysicsWorld::Step called from inside a contact hook; ignored");
    return;
  }
  stepDt_ = dt;
  Sync();
  bool anyContinuous = false;
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_ || b->appliedKinematic_) continue;
    btRigidBody& body = *b->body_;
    if (body.isActive()) {
      // Drag is ours: any non-negative value works, unlike Bullet's damping.
      if (b->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + b->drag * dt));
      if (b->angularDrag > 0)
        body.setAngularVelocity(body.getAngularVelocity() / (1.0f + b->angularDrag * dt));
    }
    b->stepVelocity_ = ToVec(body.getLinearVelocity());
    if (b->collisionDetectionMode == kContinuous) {
      anyContinuous = true;
      b->preStepPosition_ = ToVec(body.getWorldTransform().getOrigin());
      b->preStepRotation_ = ToQuat(body.getWorldTransform().getRotation());
    }
  }
  gDeactivationTime = sleepTime_;  // Bullet keeps it for all worlds
  bullet_->world.stepSimulation(dt, 0);
  ++steps_;
  if (anyContinuous) SweepContinuousBodies();
  moved_.clear();
  bool nested = false;
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    btRigidBody& body = *b->body_;
    if (b->appliedKinematic_) {
      b->stepVelocity_ = ToVec(body.getLinearVelocity());
      continue;
    }
    if (!body.isActive()) continue;
    int depth = 0;
    for (const Transform* p = b->GetTransform().Parent(); p; p = p->Parent()) ++depth;
    nested = nested || depth > 0;
    moved_.emplace_back(depth, b);
  }
  // Parents first: writing a parent's pose carries its children along, and a child body's own
  // pose, written after, must win.
  if (nested)
    std::stable_sort(moved_.begin(), moved_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [depth, b] : moved_) {
    const btTransform& t = b->body_->getWorldTransform();
    Transform& tr = b->GetTransform();
    tr.SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
    b->seenVersion_ = tr.Version();
  }
  if (guardedLayers_) RescueFromUnderground();
  CollectTouches();
  Deliver();
}

}  // namespace pt
