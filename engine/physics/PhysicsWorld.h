#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btTransform;
class btManifoldPoint;

namespace pt {

class Collider;
class Rigidbody;
class ConfigurableJoint;

namespace physics {
class Bullet;  // the Bullet world and its helpers
// What a Bullet object stands for (its user pointer).
struct Proxy {
  Rigidbody* body = nullptr;   // the body it is, or the body a trigger moves with
  Collider* single = nullptr;  // its one collider (null for a body)
  const std::vector<Collider*>* parts = nullptr;  // a body's colliders by compound child
  int layer = 0;
  bool trigger = false;
  bool controller = false;

  Collider* Part(int index) const;
};
}  // namespace physics

// The physics world of an engine: owns the Bullet world, mirrors the scene's bodies and
// colliders into it, steps it once per engine physics step and delivers contact and trigger
// events to components. Settings come from the "physics" section of assets/settings.json:
//   "gravity": [x, y, z], "ignoreCollisions": [["LayerA", "LayerB"], ...]
class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Engine& GetEngine() const { return engine_; }
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const;
  // Whether queries see triggers when they do not say.
  bool queriesHitTriggers = true;

  // One step of `dt` seconds: sync, simulate, write back, deliver events. The engine calls it
  // from its physics phase with the fixed step.
  void Step(float dt);
  // Applies changes made in code (done by every query and step).
  void Sync();

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
               uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     uint32_t layerMask, QueryTriggerInteraction triggers);
  // Physics::RaycastBatch: one sync, then every ray.
  void RaycastBatch(const std::vector<Physics::RayQuery>& rays, std::vector<RaycastHit>& hits,
                    std::vector<uint8_t>& found, uint32_t layerMask,
                    QueryTriggerInteraction triggers);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                  float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                       QueryTriggerInteraction triggers, bool firstOnly = false);
  std::vector<Collider*> OverlapCapsule(const Vec3& p0, const Vec3& p1, float radius,
                                        uint32_t layerMask, QueryTriggerInteraction triggers,
                                        bool firstOnly = false);
  std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                    const Quat& orientation, uint32_t layerMask,
                                    QueryTriggerInteraction triggers, bool firstOnly = false);
  // Sweeps a capsule (end-sphere centres p0, p1) along `delta`; the nearest blocking hit of a
  // solid collider that collides with `layer`, ignoring `self`.
  bool CapsuleSweep(const Vec3& p0, const Vec3& p1, float radius, const Vec3& delta, int layer,
                    const Collider* self, RaycastHit& hit);

  // Counts of what the world holds (tests and benchmarks).
  int BodyCount() const;
  int ColliderCount() const;
  btDiscreteDynamicsWorld& BulletWorld();
  int StepCount() const { return steps_; }

  // --- Module internals ------------------------------------------------------------------------
  void Register(Collider& c);
  void Forget(Collider& c);
  void Register(Rigidbody& b);
  void Forget(Rigidbody& b);
  void Register(ConfigurableJoint& j);
  void Forget(ConfigurableJoint& j);
  // A collider to sync before the next step or query (it moved, changed or came or went).
  void MarkDirty(Collider& c);
  // A body came, went or changed: the colliders under it look for their body again.
  void BodyChanged(Rigidbody& b);
  // Applies the body's mass, kinematic flag, gravity and frozen axes now (before a force).
  void Refresh(Rigidbody& b);
  // A body to sync at every sync until it rests (code touched it).
  void Poll(Rigidbody& b);
  Bounds BodyBounds(const Rigidbody& b);
  const PhysicMaterial& DefaultMaterial() const { return defaultMaterial_; }
  // Sets a new contact point's friction and bounce from the two colliders' materials.
  void CombineMaterials(btManifoldPoint& cp, const btCollisionObject& o0, const Collider& c0,
                        const btCollisionObject& o1, const Collider& c1) const;
  Bounds ColliderBounds(const Collider& c);

 private:
  struct TouchPoint {
    uint64_t key;
    Collider* a;  // lower serial
    Collider* b;
    Vec3 point, normal;  // normal from b towards a
    float separation;
    uint32_t order;  // place in Bullet's manifolds
  };
  struct Touch {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    Vec3 relativeVelocity{0};       // a's velocity minus b's, before the solver
    uint32_t first = 0, count = 0;  // points in points_
  };
  enum class Stage { Enter, Stay, Exit };

  void SyncCollider(Collider& c);
  // A body's part changed shape (centre, size): the new shape must not reach into static
  // ground or ceilings the old one was clear of, so the body moves by the overlap.
  void KeepOutOfStatics(Collider& c, const btCollisionShape& oldShape, const btTransform& oldPose);
  // How far along up a body must move so that `newShape` at `newPose` reaches no further into
  // static or kinematic colliders than `oldShape` at `oldPose` did (0 when it does not).
  float ChangeOverlap(const Rigidbody& body, const btCollisionShape& oldShape,
                      const btTransform& oldPose, const btCollisionShape& newShape,
                      const btTransform& newPose);
  // The same for the whole body turned in code from `oldPose` to `newPose` (the lift only).
  float TurnOverlap(const Rigidbody& body, const btTransform& oldPose, const btTransform& newPose);
  // After Bullet's step, before poses are written back: continuous bodies that moved into
  // static or kinematic colliders are put back where they first touched.
  void SweepContinuousBodies();
  // After that sweep: continuous bodies left deep in the ground or a wall move out.
  void PushOutOfStatics();
  // After a step: a body on a guarded layer found under a ground mesh is put back on top.
  void RescueFromUnderground();
  Vec3 Up() const;
  void TrackPartPose(Collider& c);
  // Wakes the dynamic bodies touching `c` (it goes away or moves under them).
  void WakeTouching(const Collider& c);
  void SyncBody(Rigidbody& b);
  void SyncJoint(ConfigurableJoint& j);
  void RebuildBody(Rigidbody& b);
  void RebuildOwnObject(Collider& c);
  void AddOwnObject(Collider& c);
  void RemoveOwnObject(Collider& c);
  void SetOwnPose(Collider& c);
  // A trigger or kinematic own object takes part in the next step's contact search.
  void WakeOwnObject(Collider& c);
  // A kinematic body moved by code is awake until a step finds it still.
  void WakeKinematic(Rigidbody& b);
  // After Bullet's step: what woke for it rests again.
  void RestAfterStep();
  // After the write-back: bodies Bullet woke join the synced ones, resting ones leave.
  void UpdateActiveBodies();
  void SetBody(Collider& c, Rigidbody* body);
  void MarkRebuild(Rigidbody& b);  // its set of parts changed
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void ApplyBodyState(Rigidbody& b, bool force);
  void Refilter(btCollisionObject& object);
  Rigidbody* FindBodyFor(const Collider& c) const;
  Vec3 VelocityOf(const Collider& c) const;
  bool PairWanted(const Collider& a, const Collider& b) const;
  void CollectTouches();
  void Deliver();
  void DeliverTouch(const Touch& t, Stage stage);
  void SendTo(Collider& self, Collider& other, bool trigger, Stage stage,
              const Collision* collision);
  void FillCollision(Collision& c, const Touch& t, bool forA, bool withPoints) const;
  // Whether a component on the collider's object or its body's object takes these hooks.
  bool Listens(const Collider& self, uint32_t mask) const;
  Bounds BoundsOf(const Collider& c) const;
  void DropTouchesOf(const Collider& c);
  void Compact();
  std::vector<RaycastHit> CastRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  uint32_t layerMask, QueryTriggerInteraction triggers,
                                  bool nearestOnly);
  // CastRay on the world as it was last synced.
  std::vector<RaycastHit> RayTest(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  uint32_t layerMask, QueryTriggerInteraction triggers,
                                  bool nearestOnly);
  bool QueryAccepts(const Collider& c, uint32_t layerMask, QueryTriggerInteraction q) const;
  std::vector<Collider*> Overlap(btCollisionShape& shape, const Vec3& position,
                                 const Quat& rotation, uint32_t layerMask,
                                 QueryTriggerInteraction triggers, bool firstOnly);
  void LoadSettings();

  Engine& engine_;
  std::unique_ptr<physics::Bullet> bullet_;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, 32> matrix_{};  // bit b of row a: layers a and b collide
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<ConfigurableJoint*> joints_;
  bool holes_ = false;
  bool refilterAll_ = false;
  std::vector<Collider*> dirty_;   // to sync at the next sync
  std::vector<Collider*> polled_;  // synced at every sync: character controllers
  std::vector<Collider*> syncing_;
  std::vector<Transform*> changed_;          // transforms moved since the last sync
  std::vector<Collider*> awakeObjects_;      // own objects awake for the next step
  std::vector<Rigidbody*> movingKinematic_;  // kinematic bodies awake (moved by code)
  // Bodies synced at every sync: awake, moving, or touched by code since the last step. A
  // resting body leaves the list after a step and costs nothing until it wakes or is touched.
  std::vector<Rigidbody*> active_;
  std::vector<Collider*> attachedScratch_;
  int changeChannel_ = -1;
  uint32_t nextSerial_ = 1;
  float stepDt_ = 0.02f;
  int steps_ = 0;
  std::vector<TouchPoint> points_;
  std::vector<Touch> current_, previous_;
  std::unordered_map<uint64_t, Vec3> near_, nearNext_;  // pairs in reach but not touching
  bool delivering_ = false;
  Collision scratch_;                              // the record being delivered
  std::vector<std::pair<int, Rigidbody*>> moved_;  // bodies to write back, with their depth
  int stepHook_ = 0;
  PhysicMaterial defaultMaterial_;
  // Bodies fall asleep once slower than these (units/s, radians/s) for `sleepTime_` seconds.
  float sleepLinear_ = 0.2f, sleepAngular_ = 0.2f, sleepTime_ = 2.0f;
  uint32_t guardedLayers_ = 0;  // bodies on these layers are fished out from under the ground
};

}  // namespace pt
