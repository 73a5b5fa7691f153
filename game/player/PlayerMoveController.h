#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/AnimalAnimator.h"
#include "game/world/SceneItemAction.h"
#include "packages/camera_rig/StateDrivenCamera.h"

class PlayerAttackTrigger;
class SledControl;

// Turns the controls into the dog's motion. Each frame: the ground check, the action buttons
// and the turn; each physics step: the horizontal velocity along the facing and the animator's
// locomotion parameters. Bumps into world items open them, water makes the dog swim.
class PlayerMoveController : public pt::Component {
 public:
  static constexpr double kMountEffectLife = 2.0;  // seconds "OutDoor/MountEffect" is kept

  // --- Set on the template ---
  float velocity = 10.0f;        // forward speed at full stick, units per second
  float attackStrength = 10.0f;  // read by the bite trigger
  float velocityCurrent = 0.0f;  // eases down to `velocity` when set above it
  pt::Handle<PlayerAttackTrigger> playerController;  // the bite trigger, found at the first update
  std::vector<pt::Handle<pt::MeshRenderer>> MeshRenders;  // collected on first use when empty
  std::vector<pt::Handle<pt::SkinnedMeshRenderer>> SkinRenders;
  pt::Handle<pt::CapsuleCollider> playerCollider;  // raised during a jump
  float JumpSpeed = 5.0f;
  pt::LayerMask GroundLayer{1};
  float JumpTime = 0.54f;   // seconds until the collider is lowered again
  float JumpHight = 0.54f;  // how far the collider is raised
  pt::Handle<pt::GameObject> SledReins;
  pt::Handle<pt::AudioSource> BallAudio;
  bool isSmall = false;                            // gets the small camera rig
  pt::Handle<pt::StateDrivenCamera> cameraDriven;  // the rig in use, set by the spawner

  // --- Run time ---
  pt::Handle<AnimalAnimator> playerAnimator;
  pt::Handle<pt::Rigidbody> rig;
  pt::Handle<pt::CapsuleCollider> capsuleCollider;
  float radius = 0.5f;
  pt::Vec3 defaultColliderCenter{0};
  pt::Vec3 pointBottom{0}, pointTop{0};
  bool isGround = false;
  bool Jumping = false;
  bool IsDriving = false;
  pt::Handle<SceneItemAction> itemAction;  // the drivable item the dog stands at
  pt::Handle<SledControl> sledControl;     // the sled the dog stands at
  bool isSwim = false;
  bool isDeath = false;
  float m_TurnAmount = 0.0f;
  pt::Vec3 MoveVec{0};
  float BeforePosY = 0.0f;
  pt::Vec3 moveDirection{0};
  bool JumpUp = false, JumpFall = false;

  static void Reflect(pt::TypeBuilder<PlayerMoveController>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const pt::Collision& collision) override;
  void OnCollisionStay(const pt::Collision& collision) override;
  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  void Show();
  void Hide(bool IsHideControl);
  void SetMesh(bool active);
  void StopDrive();
  void Mount();
  void PlayerEat();
  void PlayerSleep();
  void Happy();
  void SetHorn();
  void GetDamage();
  void Death();
  void Revive();
  void PlayerSpring();
  void Jump();
  void Jump(float jumpSpeed);
  // Lowers the collider again after a jump (a delayed call).
  void ResetCollider();
  // Reacts to touching another collider: 1 on the first contact, 2 while it lasts.
  void GiveDamage(const pt::Collision& collision, int CollisionState);

 private:
  void CheckGround();
  void StopHorizontal();
  bool Moving() const;
};
