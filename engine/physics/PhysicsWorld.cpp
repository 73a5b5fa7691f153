/*
 * Keeps the scene's colliders, bodies and joints registered with one Bullet world and advances
 * that world by one step per engine physics step. Registering only allocates bookkeeping and
 * queues work; the Bullet side is brought up to date by Sync, which Step runs before simulating.
 * Step then writes the poses of awake bodies back to their transforms and delivers touches last.
 * Forgetting an object leaves a null in its list until Compact runs at the start of the next Sync,
 * so loops that may run before then test for null.
 */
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
  // All bits set means every layer pair collides; this must come before LoadSettings, which clears
  // the bits of ignored pairs.
  matrix_.fill(~0u);
  bullet_ = std::make_unique<physics::Bullet>(*this);
  // This callback is a Bullet global, shared by all worlds in the process, not a setting of this
  // one.
  gContactAddedCallback = &ContactAdded;
  LoadSettings();
  bullet_->world.setGravity(ToBt(gravity_));
  changeChannel_ = engine_.AddChangeChannel();
  stepHook_ = engine_.AddPhaseHook(Phase::PhysicsStep,
                                   [this] { Step(engine_.GetTime().FixedDeltaTime()); });
}

// Components own their Bullet objects and may outlive the world, so each is taken out of Bullet
// and its world_ cleared. The hook goes first because its lambda captures this, and constraints go
// before the bodies they refer to.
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

// A missing entry keeps its default silently. A malformed one is logged and also keeps its
// default, while the remaining entries are still read.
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
        // A name that is not a string gives -1, so it is reported just like an unknown layer. A
        // valid index becomes one bit of the mask: layer 3 adds 8.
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
  // Bodies carry BT_DISABLE_WORLD_GRAVITY, so the value just given to the Bullet world does not
  // reach them. Each one is marked and polled so that the next sync visits it, even if it was
  // resting.
  for (Rigidbody* b : bodies_)
    if (b) {
      b->appliedGravity_ = !b->useGravity;  // forces the gravity to be applied again
      Poll(*b);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics.IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) +
               " and " + std::to_string(b));
    return;
  }
  if (ignore) {
    // Both rows change so that the matrix stays symmetric and the order of the arguments does not
    // matter. Ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
  // Objects already in the world are not refiltered here; the next Sync does them all once,
  // however many pairs changed.
  refilterAll_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // Layers outside the matrix count as colliding, which also keeps the shift below within 32 bits.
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
  // The slot is the collider's index in the list, so Forget can clear its entry without searching.
  c.slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.proxy_ = std::make_unique<Proxy>();
  c.proxy_->single = &c;
  c.proxy_->controller = c.IsController();
  if (changeChannel_ >= 0) c.GetTransform().Watch(changeChannel_);
  MarkDirty(c);
}

void PhysicsWorld::MarkDirty(Collider& c) {
  // The flag keeps a collider in dirty_ at most once. Sync clears it before syncing the batch, so
  // a change made during the sync queues the collider again for the next one.
  if (c.queued_ || c.world_ != this) return;
  c.queued_ = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
  // Colliders under the body: on its object and its children, found the way AttachedRigidbody
  // finds their body; each looks again at the next sync.
  std::vector<Transform*> stack{&b.GetTransform()};
  // The walk covers the whole subtree and does not stop at a child with a Rigidbody of its own.
  // Colliders there are queued too, and their search simply finds the nearer body again.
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
  // Mass, inertia and the empty shape are placeholders until the rebuild requested below. There is
  // no motion state, so Step has to read the simulated pose from the body itself.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bullet_->empty, btVector3(1, 1, 1));
  info.m_startWorldTransform = ToBt(b.GetTransform().Position(), b.GetTransform().Rotation());
  b.body_ = std::make_unique<btRigidBody>(info);
  b.body_->setUserPointer(b.proxy_.get());
  b.body_->setFlags(b.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body_->setCollisionFlags(b.body_->getCollisionFlags() |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b.body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
  // Bullet's damping stays at zero because Step applies drag itself; a value here would slow the
  // body twice.
  b.body_->setDamping(0, 0);
  b.seenVersion_ = b.GetTransform().Version();
  MarkRebuild(b);
  if (changeChannel_ >= 0) b.GetTransform().Watch(changeChannel_);
  // Colliders registered earlier may have no body or belong to one further up, so those under this
  // object search again.
  BodyChanged(b);
}

void PhysicsWorld::Register(ConfigurableJoint& j) {
  // No constraint is built here; Sync passes every registered joint to SyncJoint.
  if (j.world_) return;
  j.world_ = this;
  j.slot_ = static_cast<int>(joints_.size());
  joints_.push_back(&j);
}

void PhysicsWorld::Forget(Collider& c) {
  if (c.world_ != this) return;
  // Goes first, while the last touches still name this collider and it still has its body.
  WakeTouching(c);
  DropTouchesOf(c);
  RemoveOwnObject(c);
  if (c.part_ && c.body_) {
    // The body's compound still points at this shape: keep it until the body is rebuilt.
    std::erase(c.body_->parts_, &c);
    MarkRebuild(*c.body_);
    if (c.shape_) bullet_->graveyard.push_back(std::move(c.shape_));
  }
  // Also takes the collider out of the body's attached_ list, from which the next Sync refills
  // parts_; otherwise a dangling pointer would end up in the compound.
  SetBody(c, nullptr);
  c.object_.reset();
  c.shape_.reset();
  // Each flag mirrors membership of one list, so only the lists that hold the collider are
  // searched.
  if (c.queued_) std::erase(dirty_, &c);
  if (c.awake_) std::erase(awakeObjects_, &c);
  c.awake_ = false;
  if (c.polled_) std::erase(polled_, &c);
  c.queued_ = c.polled_ = false;
  // The entry is nulled, not erased, because erasing would shift later colliders away from their
  // recorded slots.
  if (c.slot_ >= 0 && c.slot_ < static_cast<int>(colliders_.size())) colliders_[c.slot_] = nullptr;
  holes_ = true;
  c.world_ = nullptr;
  c.live_ = c.part_ = false;
}

void PhysicsWorld::Forget(Rigidbody& b) {
  if (b.world_ != this) return;
  BodyChanged(b);
  // A Bullet constraint holds references to its bodies, so it must go before body_ is destroyed.
  // The joint itself stays registered, and later syncs visit it again.
  for (ConfigurableJoint* j : joints_)
    if (j && j->constraint_ && (j->builtA_ == &b || j->builtB_ == &b)) {
      bullet_->world.removeConstraint(j->constraint_.get());
      j->constraint_.reset();
      j->builtA_ = j->builtB_ = nullptr;
    }
  for (Collider* c : b.parts_) WakeTouching(*c);
  RemoveBody(b);
  // Iterates over a copy because SetBody erases from attached_ during the loop.
  for (Collider* c : std::vector<Collider*>(b.attached_)) {
    // Detached: rebuilt on its own (or on another body) at the next sync.
    MarkDirty(*c);
    RemoveOwnObject(*c);
    SetBody(*c, nullptr);
    c->part_ = false;
    // With live_ false, the next SyncCollider searches for a body and sees a mode change, so an
    // enabled collider is set up again even if its transform and shape are the same.
    c->live_ = false;
    c->proxy_->body = nullptr;
  }
  if (b.listed_) std::erase(active_, &b);
  b.listed_ = false;
  if (b.shape_) bullet_->graveyard.push_back(std::move(b.shape_));
  if (b.moving_) std::erase(movingKinematic_, &b);
  b.moving_ = false;
  b.body_.reset();
  if (b.slot_ >= 0 && b.slot_ < static_cast<int>(bodies_.size())) bodies_[b.slot_] = nullptr;
  holes_ = true;
  // From here on FindBodyFor returns null when it meets this body, even while the component is
  // still on its object.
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

// Sync calls this before anything else, which is why its loops over these lists can dereference
// entries without a null test. With A, null, C in the list, C moves from slot 2 to slot 1.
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

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  // A nested step would change the touches and the shared collision record while Deliver is still
  // using them.
  if (delivering_) {
    Log::Error("PhysicsWorld::Step called from inside a contact hook; ignored");
    return;
  }
  stepDt_ = dt;
  Sync();
  bool anyContinuous = false;
  for (Rigidbody* b : active_) {
    if (!b->inWorld_ || b->appliedKinematic_) continue;
    btRigidBody& body = *b->body_;
    // Dividing by 1 + drag * dt slows a body without ever reversing it: with drag 5 and dt 0.02, a
    // speed of 11 becomes 10.
    if (body.isActive()) {
      // Drag is ours: any non-negative value works, unlike Bullet's damping.
      if (b->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + b->drag * dt));
      if (b->angularDrag > 0)
        body.setAngularVelocity(body.getAngularVelocity() / (1.0f + b->angularDrag * dt));
    }
    // Taken after drag but before the solver, so touches can report the speed of approach and not
    // the speed left after the impact.
    b->stepVelocity_ = ToVec(body.getLinearVelocity());
    if (b->collisionDetectionMode == kContinuous) {
      anyContinuous = true;
      b->preStepPosition_ = ToVec(body.getWorldTransform().getOrigin());
      b->preStepRotation_ = ToQuat(body.getWorldTransform().getRotation());
    }
  }
  gDeactivationTime = sleepTime_;  // Bullet keeps it for all worlds
  // With zero substeps Bullet takes a single step of exactly dt instead of accumulating time into
  // fixed steps of its own.
  bullet_->world.stepSimulation(dt, 0);
  // Must precede RestAfterStep, which compares against it. A kinematic body moved at count 7 gets
  // wokeAt_ 8, stays awake after that step (8 >= 8) and rests after the next one (8 < 9).
  ++steps_;
  RestAfterStep();
  // Runs before the write-back, so transforms receive the corrected poses.
  if (anyContinuous) {
    SweepContinuousBodies();
    PushOutOfStatics();
  }
  moved_.clear();
  bool nested = false;
  for (Rigidbody* b : active_) {
    if (!b->inWorld_) continue;
    btRigidBody& body = *b->body_;
    // Bullet derives a kinematic body's velocity from its move during the step, so it is read only
    // now. Its pose comes from the scene and is not written back.
    if (b->appliedKinematic_) {
      b->stepVelocity_ = ToVec(body.getLinearVelocity());
      continue;
    }
    if (!body.isActive()) continue;
    int depth = 0;
    for (const Transform* p = b->GetTransform().Parent(); p; p = p->Parent()) ++depth;
    // Without any parented body the order cannot matter, and the sort is skipped.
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
    // Records the version after this write, so the body's own simulated movement is not mistaken
    // for a move made by code.
    b->seenVersion_ = tr.Version();
  }
  if (guardedLayers_) RescueFromUnderground();
  UpdateActiveBodies();
  CollectTouches();
  // Comes last, so hooks see final poses and may change the scene; those changes are picked up by
  // the next sync.
  Deliver();
}

}  // namespace pt
