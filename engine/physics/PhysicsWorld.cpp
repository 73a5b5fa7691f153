#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

using physics::Proxy;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

namespace {

// Ray and sweep lengths are capped: Bullet's tree walks lose precision on astronomic segments.
constexpr float kMaxQueryDistance = 100000.0f;

// Bodies sleep once slower than these for two seconds (Bullet's defaults let a slowly rolling
// ball fall asleep).
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;

// The ground is solid below its surface, as a height field is: a body that ends up mostly under
// a static ground triangle (a capsule lowered while it stands, a fast landing) is pushed back
// out on top. Bullet's triangles have no inside, and would push it out underneath, through the
// ground. Only faces that are closer to level than to upright have an "up" to go by.
void KeepAboveGround(btManifoldPoint& cp, const btCollisionObjectWrapper* ground,
                     const btCollisionObjectWrapper* other, bool groundIsB) {
  if (!ground->getCollisionObject()->isStaticObject() || !other->getCollisionShape()->isConvex())
    return;
  const auto* triangle = static_cast<const btTriangleShape*>(ground->getCollisionShape());
  const btTransform& g = ground->getWorldTransform();
  btVector3 a = g * triangle->m_vertices1[0], b = g * triangle->m_vertices1[1],
            c = g * triangle->m_vertices1[2];
  btVector3 up = (b - a).cross(c - a);
  if (up.length2() < SIMD_EPSILON) return;
  up.normalize();
  if (up.y() < 0) up = -up;
  if (up.y() < 0.5f) return;
  const btVector3 outward = groundIsB ? up : -up;  // the normal on B points towards A
  if (cp.m_normalWorldOnB.dot(outward) >= 0) return;

  // The body's lowest point along the face normal, and how far under the face it lies.
  const auto* convex = static_cast<const btConvexShape*>(other->getCollisionShape());
  const btTransform& o = other->getWorldTransform();
  btVector3 deepest = o * convex->localGetSupportingVertex(o.getBasis().transpose() * -up);
  btScalar depth = (deepest - a).dot(up);
  btVector3 onFace = deepest - up * depth;
  cp.m_normalWorldOnB = outward;
  cp.m_distance1 = depth;
  btVector3 onA = groundIsB ? deepest : onFace, onB = groundIsB ? onFace : deepest;
  const btTransform& ta = groundIsB ? o : g;
  const btTransform& tb = groundIsB ? g : o;
  cp.m_positionWorldOnA = onA;
  cp.m_positionWorldOnB = onB;
  cp.m_localPointA = ta.invXform(onA);
  cp.m_localPointB = tb.invXform(onB);
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                  const btCollisionObjectWrapper* w1, int partId1, int index1) {
  // Seams between ground triangles: bend the normal back to the face so nothing catches.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    KeepAboveGround(cp, w1, w0, true);
  } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
    KeepAboveGround(cp, w0, w1, false);
  }
  return true;
}

const Proxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

bool FiniteVec(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A capsule shape and pose whose end-sphere centres are p0 and p1.
std::unique_ptr<btCapsuleShape> CapsuleBetween(const Vec3& p0, const Vec3& p1, float radius,
                                               btTransform& pose) {
  Vec3 axis = p1 - p0;
  float length = glm::length(axis);
  Quat rot(1, 0, 0, 0);
  if (length > 1e-6f) rot = math::FromToRotation(Vec3(0, 1, 0), axis / length);
  pose = ToBt((p0 + p1) * 0.5f, rot);
  return std::make_unique<btCapsuleShape>(std::max(radius, 1e-4f), length);
}

}  // namespace

namespace physics {

// Decides which pairs the broadphase keeps. Only lasting facts are checked here (layers, the
// same body, two unmoving colliders), because a refused pair is not asked again until it
// separates; whether a pair reports events is decided per step.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Proxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    if (!a->body && !b->body && !a->controller && !b->controller) return false;
    if ((a->parts && a->parts->empty()) || (b->parts && b->parts->empty())) return false;
    return world_.LayersCollide(a->layer, b->layer);
  }

 private:
  const PhysicsWorld& world_;
};

class Bullet {
 public:
  explicit Bullet(const PhysicsWorld& w) : filter(w) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getSolverInfo().m_splitImpulse = 1;
  }
  ~Bullet() {
    // Anything still added belongs to components that outlive the world; take it out first.
    for (int i = world.getNumConstraints() - 1; i >= 0; --i)
      world.removeConstraint(world.getConstraint(i));
    auto& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  btEmptyShape empty;
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes freed after a sync
};

}  // namespace physics

// --- Set-up ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  matrix_.fill(~0u);
  bullet_ = std::make_unique<physics::Bullet>(*this);
  gContactAddedCallback = &ContactAdded;
  LoadSettings();
  bullet_->world.setGravity(ToBt(gravity_));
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
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.world_) return;
  bodiesChanged_ = true;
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
  b.body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b.body_->setDamping(0, 0);
  b.seenVersion_ = b.GetTransform().Version();
  b.dirty_ = true;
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
  if (c.slot_ >= 0 && c.slot_ < static_cast<int>(colliders_.size())) colliders_[c.slot_] = nullptr;
  holes_ = true;
  c.world_ = nullptr;
  c.body_ = nullptr;
  c.live_ = c.part_ = false;
}

void PhysicsWorld::Forget(Rigidbody& b) {
  if (b.world_ != this) return;
  bodiesChanged_ = true;
  for (ConfigurableJoint* j : joints_)
    if (j && j->constraint_ && (j->builtA_ == &b || j->builtB_ == &b)) {
      bullet_->world.removeConstraint(j->constraint_.get());
      j->constraint_.reset();
      j->builtA_ = j->builtB_ = nullptr;
    }
  for (Collider* c : b.parts_) WakeTouching(*c);
  RemoveBody(b);
  for (Collider* c : colliders_)
    if (c && c->body_ == &b) {
      // Detached: rebuilt on its own (or on another body) at the next sync.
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
  for (Rigidbody* b : bodies_)
    if (b->live_ && !b->IsAlive()) bodiesChanged_ = true;  // destroyed: dead at once
  for (Collider* c : colliders_) SyncCollider(*c);
  bodiesChanged_ = false;
  bool anyDirty = false;
  for (Rigidbody* b : bodies_)
    if (b->dirty_) {
      b->parts_.clear();
      anyDirty = true;
    }
  if (anyDirty)
    for (Collider* c : colliders_)
      if (c->part_ && c->body_ && c->body_->dirty_) c->body_->parts_.push_back(c);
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
  const bool recheck = live && (tr.Version() != c.seenVersion_ || !c.live_ || bodiesChanged_);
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
    if (c.shape_) bullet_->graveyard.push_back(std::move(c.shape_));
    // Built once per set of parameters, even when they make no shape (and say why).
    c.shape_ = c.BuildShape(scale);
    c.shapeBuilt_ = true;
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
  if (c.IsMesh()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  // Solid statics rest like Bullet's own static bodies; the rest must notice sleeping bodies.
  if (flags & btCollisionObject::CF_STATIC_OBJECT && !c.isTrigger)
    o.forceActivationState(ISLAND_SLEEPING);
  else
    o.forceActivationState(DISABLE_DEACTIVATION);
  o.setFriction(0.5f);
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
  }
  bullet_->world.stepSimulation(dt, 0);
  ++steps_;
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
  CollectTouches();
  Deliver();
}

bool PhysicsWorld::PairWanted(const Collider& a, const Collider& b) const {
  if (!a.live_ || !b.live_) return false;
  if (a.body_ && a.body_ == b.body_) return false;
  if (a.appliedTrigger_ || b.appliedTrigger_)
    return a.body_ || b.body_ || a.IsController() || b.IsController();
  return (a.body_ && a.body_->Dynamic()) || (b.body_ && b.body_->Dynamic());
}

Vec3 PhysicsWorld::VelocityOf(const Collider& c) const {
  if (c.body_) return c.body_->stepVelocity_;
  if (auto* controller = dynamic_cast<const CharacterController*>(&c))
    return controller->Velocity();
  return Vec3(0);
}

void PhysicsWorld::CollectTouches() {
  points_.clear();
  nearNext_.clear();
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const Proxy* p0 = ProxyOf(m->getBody0());
    const Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1) continue;
    // The colliders of a point depend on its shape index only for bodies of several parts.
    Collider* lastC0 = nullptr;
    Collider* lastC1 = nullptr;
    bool lastWanted = false;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = p0->Part(pt.m_index0);
      Collider* c1 = p1->Part(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != lastC0 || c1 != lastC1) {
        lastC0 = c0;
        lastC1 = c1;
        lastWanted = PairWanted(*c0, *c1);
      }
      if (!lastWanted) continue;
      const bool swap = c0->serial_ > c1->serial_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      const uint64_t key = (static_cast<uint64_t>(a->serial_) << 32) | b->serial_;
      const float d = pt.getDistance();
      if (d > 0) {
        // In reach but apart: the solver may already slow the pair down this step, so the
        // impact speed is the one seen now.
        if (!nearNext_.count(key)) {
          auto old = near_.find(key);
          nearNext_[key] = old != near_.end() ? old->second : VelocityOf(*a) - VelocityOf(*b);
        }
        continue;
      }
      Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from body1 towards body0
      if (swap) normal = -normal;
      Vec3 point = (ToVec(pt.getPositionWorldOnA()) + ToVec(pt.getPositionWorldOnB())) * 0.5f;
      points_.push_back({key, a, b, point, normal, d, static_cast<uint32_t>(points_.size())});
    }
  }
  // By pair, and within a pair in Bullet's point order.
  std::sort(points_.begin(), points_.end(), [](const TouchPoint& x, const TouchPoint& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  current_.clear();
  size_t prev = 0;
  for (uint32_t i = 0; i < points_.size(); ++i) {
    const TouchPoint& p = points_[i];
    if (!current_.empty() && current_.back().key == p.key) {
      current_.back().count++;
      continue;
    }
    Touch t{p.key, p.a, p.b, p.a->appliedTrigger_ || p.b->appliedTrigger_, Vec3(0), i, 1};
    while (prev < previous_.size() && previous_[prev].key < p.key) ++prev;
    const bool continues = prev < previous_.size() && previous_[prev].key == p.key;
    if (continues) {
      // Still touching: the velocities at the start of this step.
      t.relativeVelocity = VelocityOf(*p.a) - VelocityOf(*p.b);
    } else if (auto n = near_.find(p.key); n != near_.end()) {
      t.relativeVelocity = n->second;
    } else {
      t.relativeVelocity = VelocityOf(*p.a) - VelocityOf(*p.b);
    }
    current_.push_back(t);
  }
  for (const Touch& t : current_) nearNext_.erase(t.key);
  std::swap(near_, nearNext_);
}

void PhysicsWorld::Deliver() {
  delivering_ = true;
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j >= current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      DeliverTouch(previous_[i++], Stage::Exit);
    } else if (i < previous_.size() && previous_[i].key == current_[j].key) {
      // A collider that became a trigger (or stopped being one) ends one kind of contact and
      // starts the other.
      if (previous_[i].trigger != current_[j].trigger) {
        DeliverTouch(previous_[i++], Stage::Exit);
        DeliverTouch(current_[j++], Stage::Enter);
      } else {
        ++i;
        DeliverTouch(current_[j++], Stage::Stay);
      }
    } else {
      DeliverTouch(current_[j++], Stage::Enter);
    }
  }
  delivering_ = false;
  std::erase_if(current_, [](const Touch& t) { return !t.a || !t.b; });
  std::swap(previous_, current_);
  current_.clear();
}

void PhysicsWorld::DeliverTouch(const Touch& t, Stage stage) {
  // Copies: a hook may forget a collider, which clears the entry.
  Collider* a = t.a;
  Collider* b = t.b;
  if (!a || !b) return;
  if (t.trigger) {
    SendTo(*a, *b, true, stage, nullptr);
    if (t.a && t.b) SendTo(*b, *a, true, stage, nullptr);
    return;
  }
  // Exits carry no contact points. Records are built only for sides that listen (most
  // ground and walls do not), into one reused record.
  const bool withPoints = stage != Stage::Exit;
  if (Listens(*a, kHookCollision)) {
    FillCollision(scratch_, t, true, withPoints);
    SendTo(*a, *b, false, stage, &scratch_);
  }
  if (!t.a || !t.b || !Listens(*b, kHookCollision)) return;
  FillCollision(scratch_, t, false, withPoints);
  SendTo(*b, *a, false, stage, &scratch_);
}

bool PhysicsWorld::Listens(const Collider& self, uint32_t mask) const {
  auto any = [mask](const GameObject& o) {
    for (const auto& comp : o.Components())
      if (comp->Type().hooks & mask) return true;
    return false;
  };
  const GameObject& own = self.GetGameObject();
  if (any(own)) return true;
  return self.body_ && &self.body_->GetGameObject() != &own && any(self.body_->GetGameObject());
}

void PhysicsWorld::FillCollision(Collision& c, const Touch& t, bool forA, bool withPoints) const {
  Collider* self = forA ? t.a : t.b;
  Collider* other = forA ? t.b : t.a;
  c.contacts.clear();
  c.collider = other;
  c.rigidbody = other->body_;
  c.gameObject = other->body_ ? &other->body_->GetGameObject() : &other->GetGameObject();
  c.transform = &c.gameObject->GetTransform();
  c.relativeVelocity = forA ? t.relativeVelocity : -t.relativeVelocity;
  if (withPoints)
    for (uint32_t i = t.first; i < t.first + t.count && i < points_.size(); ++i) {
      const TouchPoint& p = points_[i];
      if (p.key != t.key) break;
      c.contacts.push_back({p.point, forA ? p.normal : -p.normal, p.separation, self, other});
    }
}

void PhysicsWorld::SendTo(Collider& self, Collider& other, bool trigger, Stage stage,
                          const Collision* collision) {
  const uint32_t mask = trigger ? kHookTrigger : kHookCollision;
  auto send = [&](GameObject& target) {
    if (!target.IsAlive() || !target.ActiveInHierarchy()) return;
    for (size_t i = 0; i < target.Components().size(); ++i) {
      Component* comp = target.Components()[i].get();
      if (!comp->IsAlive() || !(comp->Type().hooks & mask)) continue;
      if (trigger) {
        if (stage == Stage::Enter)
          comp->OnTriggerEnter(other);
        else if (stage == Stage::Stay)
          comp->OnTriggerStay(other);
        else
          comp->OnTriggerExit(other);
      } else {
        if (stage == Stage::Enter)
          comp->OnCollisionEnter(*collision);
        else if (stage == Stage::Stay)
          comp->OnCollisionStay(*collision);
        else
          comp->OnCollisionExit(*collision);
      }
    }
  };
  GameObject& own = self.GetGameObject();
  Rigidbody* body = self.body_;
  send(own);
  if (body && body->world_ == this && &body->GetGameObject() != &own) send(body->GetGameObject());
}

void PhysicsWorld::DropTouchesOf(const Collider& c) {
  auto involves = [&c](const Touch& t) { return t.a == &c || t.b == &c; };
  if (delivering_) {
    for (auto* list : {&current_, &previous_})
      for (Touch& t : *list)
        if (involves(t)) t.a = t.b = nullptr;
    return;
  }
  // Its memory goes at the end of this frame, before the next step could report the exit,
  // so the other side hears of it now.
  std::vector<Touch> exits;
  for (const Touch& t : previous_)
    if (involves(t)) exits.push_back(t);
  std::erase_if(previous_, involves);
  if (exits.empty()) return;
  delivering_ = true;
  for (const Touch& t : exits) DeliverTouch(t, Stage::Exit);
  delivering_ = false;
  std::erase_if(previous_, [](const Touch& t) { return !t.a || !t.b; });
}

// --- Queries -----------------------------------------------------------------------------------

bool PhysicsWorld::QueryAccepts(const Collider& c, uint32_t layerMask,
                                QueryTriggerInteraction q) const {
  if (!c.live_ || !c.IsAlive()) return false;
  const int layer = c.GetGameObject().Layer();
  if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return false;
  if (c.appliedTrigger_) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
  }
  return true;
}

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
  std::function<bool(const Collider&)> accept;
  bool nearestOnly = true;
  btVector3 from, to;
  float length = 0;
  std::vector<RaycastHit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const Proxy* p = ProxyOf(r.m_collisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = p ? p->Part(index) : nullptr;
    if (!c || !accept(*c)) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    RaycastHit hit;
    hit.point = ToVec(from.lerp(to, r.m_hitFraction));
    hit.normal = ToVec(n);
    hit.distance = r.m_hitFraction * length;
    hit.collider = c;
    if (nearestOnly) {
      // Equally near hits go to the earlier collider, whatever order Bullet visits them in.
      if (!hits.empty() &&
          (hits[0].distance < hit.distance ||
           (hits[0].distance == hit.distance && hits[0].collider->Serial() < c->Serial())))
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hits.assign(1, hit);
      return r.m_hitFraction;
    }
    // One hit per collider (a mesh reports each triangle), the nearest.
    for (RaycastHit& h : hits)
      if (h.collider == c) {
        if (hit.distance < h.distance) h = hit;
        return m_closestHitFraction;
      }
    hits.push_back(hit);
    return m_closestHitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  std::function<bool(const Collider&)> accept;
  float length = 0;
  btVector3 direction{0, 0, 0};  // when set, surfaces the sweep leaves are not hits
  bool found = false;
  RaycastHit hit;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const Proxy* p = ProxyOf(r.m_hitCollisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = p ? p->Part(index) : nullptr;
    if (!c || !accept(*c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    if (!direction.isZero() && n.dot(direction) >= 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    found = true;
    hit.point = ToVec(r.m_hitPointLocal);
    hit.normal = ToVec(n);
    hit.distance = r.m_hitFraction * length;
    hit.collider = c;
    return r.m_hitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::function<bool(const Collider&)> accept;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* other =
        firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    const Proxy* p = ProxyOf(other);
    Collider* c = p ? p->Part(firstIsSelf ? index1 : index0) : nullptr;
    if (c && accept(*c) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  return CastRay(origin, direction, maxDistance, layerMask, triggers, false);
}

std::vector<RaycastHit> PhysicsWorld::CastRay(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers, bool nearestOnly) {
  float len = glm::length(direction);
  if (!FiniteVec(origin) || !FiniteVec(direction) || len < 1e-9f || !(maxDistance > 0)) return {};
  Sync();
  const float dist = std::min(maxDistance, kMaxQueryDistance);
  RayCollector cb;
  cb.accept = [&](const Collider& c) { return QueryAccepts(c, layerMask, triggers); };
  cb.nearestOnly = nearestOnly;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + direction / len * dist);
  cb.length = dist;
  cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  bullet_->world.rayTest(cb.from, cb.to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->Serial() < y.collider->Serial();
  });
  return cb.hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit* hit, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
  float len = glm::length(direction);
  if (!FiniteVec(origin) || !FiniteVec(direction) || len < 1e-9f || !(maxDistance > 0) ||
      !(radius > 0))
    return false;
  Sync();
  const float dist = std::min(maxDistance, kMaxQueryDistance);
  btSphereShape sphere(radius);
  SweepCollector cb;
  cb.accept = [&](const Collider& c) { return QueryAccepts(c, layerMask, triggers); };
  cb.length = dist;
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction / len * dist));
  bullet_->world.convexSweepTest(&sphere, from, to, cb);
  if (cb.found && hit) *hit = cb.hit;
  return cb.found;
}

bool PhysicsWorld::CapsuleSweep(const Vec3& p0, const Vec3& p1, float radius, const Vec3& delta,
                                int layer, const Collider* self, RaycastHit& hit) {
  float len = glm::length(delta);
  if (len < 1e-7f) return false;
  btTransform pose;
  auto shape = CapsuleBetween(p0, p1, radius, pose);
  SweepCollector cb;
  cb.accept = [&](const Collider& c) {
    if (&c == self || !c.live_ || c.appliedTrigger_ || !c.IsAlive()) return false;
    if (self && c.body_ && c.body_ == self->body_) return false;
    return LayersCollide(layer, c.GetGameObject().Layer());
  };
  cb.length = len;
  cb.direction = ToBt(delta / len);
  btTransform to = pose;
  to.setOrigin(pose.getOrigin() + ToBt(delta));
  bullet_->world.convexSweepTest(shape.get(), pose, to, cb, 0.0f);
  if (cb.found) hit = cb.hit;
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const Vec3& position,
                                             const Quat& rotation, uint32_t layerMask,
                                             QueryTriggerInteraction triggers, bool firstOnly) {
  Sync();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt(position, rotation));
  OverlapCollector cb;
  cb.self = &probe;
  cb.accept = [&](const Collider& c) { return QueryAccepts(c, layerMask, triggers); };
  bullet_->world.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](Collider* x, Collider* y) { return x->Serial() < y->Serial(); });
  if (firstOnly && cb.found.size() > 1) cb.found.resize(1);
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers,
                                                   bool firstOnly) {
  if (!FiniteVec(center) || !(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Overlap(sphere, center, Quat(1, 0, 0, 0), layerMask, triggers, firstOnly);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vec3& p0, const Vec3& p1, float radius,
                                                    uint32_t layerMask,
                                                    QueryTriggerInteraction triggers,
                                                    bool firstOnly) {
  if (!FiniteVec(p0) || !FiniteVec(p1) || !(radius >= 0)) return {};
  btTransform pose;
  auto shape = CapsuleBetween(p0, p1, radius, pose);
  return Overlap(*shape, ToVec(pose.getOrigin()), ToQuat(pose.getRotation()), layerMask, triggers,
                 firstOnly);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers, bool firstOnly) {
  if (!FiniteVec(center) || !FiniteVec(halfExtents)) return {};
  Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return Overlap(box, center, orientation, layerMask, triggers, firstOnly);
}

// --- Bounds ------------------------------------------------------------------------------------

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
  Sync();
  return BoundsOf(c);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
  btVector3 lo, hi;
  if (c.inWorld_ && c.object_) {
    c.object_->getCollisionShape()->getAabb(c.object_->getWorldTransform(), lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
  }
  if (c.part_ && c.body_ && c.shape_) {
    const btRigidBody& body = *c.body_->body_;
    btTransform pose = body.getWorldTransform();
    if (auto* compound = dynamic_cast<const btCompoundShape*>(body.getCollisionShape())) {
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i) == c.shape_.get()) {
          pose = pose * compound->getChildTransform(i);
          break;
        }
    }
    c.shape_->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
  }
  return Bounds{c.GetTransform().Position(), Vec3(0)};
}

Bounds PhysicsWorld::BodyBounds(const Rigidbody& b) {
  Sync();
  bool any = false;
  Bounds out{b.GetTransform().Position(), Vec3(0)};
  for (Collider* c : b.parts_) {
    Bounds cb = BoundsOf(*c);
    if (!any)
      out = cb;
    else
      out.Encapsulate(cb);
    any = true;
  }
  return out;
}

}  // namespace pt
