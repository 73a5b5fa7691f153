/*
 * Drives the dog from the input device. Each frame tests the ground, reads the buttons and turns
 * the body; each physics step sets the horizontal velocity and keeps the vertical one. Collisions
 * open items, damage cars and play sounds, while triggers switch swimming on and off. The
 * remaining methods let other code animate, hide, mount, hurt or revive the dog. isDeath halts
 * movement and input until Revive, and Jumping holds back the Stand pose until ResetCollider runs.
 */
#include "game/player/PlayerMoveController.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/store/PrefsStore.h"
#include "game/player/PlayerAttackTrigger.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/CarBreakable.h"
#include "game/world/SledControl.h"
#include "packages/input_device/InputDevice.h"

PT_REGISTER_COMPONENT(PlayerMoveController);

void PlayerMoveController::Reflect(pt::TypeBuilder<PlayerMoveController>& t) {
  using C = PlayerMoveController;
  // Jump has two overloads, so the cast on its entry picks the one without arguments.
  t.Field("velocity", &C::velocity)
      .Field("attackStrength", &C::attackStrength)
      .Field("velocityCurrent", &C::velocityCurrent)
      .Field("playerController", &C::playerController)
      .Field("MeshRenders", &C::MeshRenders)
      .Field("SkinRenders", &C::SkinRenders)
      .Field("playerCollider", &C::playerCollider)
      .Field("JumpSpeed", &C::JumpSpeed)
      .Field("GroundLayer", &C::GroundLayer)
      .Field("JumpTime", &C::JumpTime)
      .Field("JumpHight", &C::JumpHight)
      .Field("SledReins", &C::SledReins)
      .Field("BallAudio", &C::BallAudio)
      .Field("isSmall", &C::isSmall)
      .Field("cameraDriven", &C::cameraDriven)
      .Field("isGround", &C::isGround)
      .Field("Jumping", &C::Jumping)
      .Field("IsDriving", &C::IsDriving)
      .Field("isSwim", &C::isSwim)
      .Field("isDeath", &C::isDeath)
      .Field("m_TurnAmount", &C::m_TurnAmount)
      .Field("MoveVec", &C::MoveVec)
      .Method("Show", &C::Show)
      .Method("Hide", &C::Hide)
      .Method("SetMesh", &C::SetMesh)
      .Method("StopDrive", &C::StopDrive)
      .Method("Mount", &C::Mount)
      .Method("PlayerEat", &C::PlayerEat)
      .Method("PlayerSleep", &C::PlayerSleep)
      .Method("Happy", &C::Happy)
      .Method("SetHorn", &C::SetHorn)
      .Method("GetDamage", &C::GetDamage)
      .Method("Death", &C::Death)
      .Method("Revive", &C::Revive)
      .Method("PlayerSpring", &C::PlayerSpring)
      .Method("Jump", static_cast<void (C::*)()>(&C::Jump))
      .Method("ResetCollider", &C::ResetCollider);
}

void PlayerMoveController::Awake() {
  capsuleCollider = GetComponent<pt::CapsuleCollider>();
  // Copied once: a later change to the capsule's radius does not reach the ground test, whereas
  // its height is read afresh each time.
  if (capsuleCollider) radius = capsuleCollider->radius;
}

void PlayerMoveController::Start() {
  playerAnimator = GetComponent<AnimalAnimator>();
  rig = GetComponent<pt::Rigidbody>();
  if (!playerController)
    playerController = GetGameObject().GetComponentInChildren<PlayerAttackTrigger>(true);
  if (!playerCollider) playerCollider = GetComponent<pt::CapsuleCollider>();
  // The rest position that ResetCollider returns to, so it has to be taken before a jump shifts
  // the centre.
  if (playerCollider) defaultColliderCenter = playerCollider->center;
}

// Tests a capsule laid along the dog's own up axis, so it tilts with the body. For an upright dog
// at y 0 with height 1 and radius 0.25, the two points lie at y 0 and 1.25. One overlap on
// GroundLayer is enough to count as grounded.
void PlayerMoveController::CheckGround() {
  pt::Transform& t = GetTransform();
  const pt::Vec3 up = t.Up();
  const float height = capsuleCollider ? capsuleCollider->height : 0.0f;
  pointBottom = t.Position();
  pointTop = pointBottom + up * height + up * radius;
  isGround = !pt::Physics::OverlapCapsule(pointBottom, pointTop, radius, GroundLayer).empty();
}

void PlayerMoveController::Update() {
  // Comes before the death check, so isGround stays current for a dead dog too.
  CheckGround();
  if (isDeath) return;

  pt::Engine& engine = GetEngine();
  const pt::InputDevice& input = pt::InputDevice::Active(engine);
  const pt::Vec2 stick = input.LeftStick();

  if (input.GetButtonUp(1) && isGround) {
    if (rig) {
      pt::Vec3 v = rig->Velocity();
      // Added to the present vertical speed, not set: a dog sinking at 1 leaves the ground at 3.
      v.y += 4.0f;
      rig->SetVelocity(v);
    }
    Jumping = true;
    if (playerAnimator) playerAnimator->SetJump();
    // The collider rises with the jump by JumpHight. Its centre is in local space, so world up is
    // converted first and the shift stays vertical even when the dog is pitched on a slope.
    if (playerCollider) {
      playerCollider->center +=
          GetTransform().InverseTransformDirection(pt::Vec3(0, 1, 0)) * JumpHight;
      playerCollider->MarkChanged();
    }
    // Named by a string, so a rename has to reach this call and the entry in Reflect as well.
    Invoke("ResetCollider", JumpTime);
  }
  if (input.GetButtonUp(2) && playerAnimator) playerAnimator->SetTrigger("Attack");
  if (input.GetButtonUp(3) && playerAnimator) playerAnimator->SetTrigger("Horn");
  if (input.GetButtonUp(4) && itemAction && itemAction->itemType == SceneItemType::DriveCar &&
      !IsDriving) {
    IsDriving = true;
    // A kinematic body is not moved by forces or gravity, so the dog can't fall away during the
    // ride; StopDrive turns this off again.
    if (rig) rig->SetKinematic(true);
    if (playerAnimator) {
      playerAnimator->SetBool("Swim", false);
      playerAnimator->SetBool("Drive", true);
    }
    itemAction->OpenBox();
  }

  const float dt = engine.GetTime().DeltaTime();
  // A boost above the base speed fades by the base speed each second: from 10 with velocity 4 it
  // takes 1.5 seconds to get back to 4. A value at or below the base is set to it at once.
  if (velocityCurrent > velocity)
    velocityCurrent -= velocity * dt;
  else
    velocityCurrent = velocity;

  // Either axis lets this run, so pushing straight ahead resets m_TurnAmount to 0, while releasing
  // the stick keeps its last value.
  if (stick.x != 0 || stick.y != 0) {
    m_TurnAmount = stick.x;
    // Once per rendered frame by the physics step length: at a 0.02 s step that is 2 degrees a
    // frame at full stick, whatever the frame rate.
    const float degrees = stick.x * 100.0f * engine.GetTime().FixedDeltaTime();
    GetTransform().Rotate(pt::Vec3(0, 1, 0), degrees, pt::Space::Self);
  }
}

// Keeps the vertical speed so that falls and jumps carry on. MoveVec loses its x and z as well,
// which makes Moving() false and stops contacts from having an effect.
void PlayerMoveController::StopHorizontal() {
  const float vy = rig ? rig->Velocity().y : 0.0f;
  MoveVec = pt::Vec3(0, vy, 0);
  if (rig) rig->SetVelocity(MoveVec);
}

void PlayerMoveController::FixedUpdate() {
  if (isDeath) return;
  const pt::Vec2 stick = pt::InputDevice::Active(GetEngine()).LeftStick();
  if (stick.x == 0 && stick.y == 0) {
    StopHorizontal();
    if (playerAnimator) {
      playerAnimator->SetBool("Move", false);
      // Held back during a jump, since standing would otherwise be signalled in mid-air whenever
      // the stick is at rest.
      if (!Jumping) playerAnimator->SetBool("Stand", true);
    }
    return;
  }
  if (playerAnimator) {
    playerAnimator->SetBool("Stand", false);
    playerAnimator->SetBool("Move", true);
    playerAnimator->SetFloat("MoveSpeed", stick.y);
    playerAnimator->SetFloat("Horizontal", stick.x);
    playerAnimator->SetFloat("Vertical", stick.y);
    playerAnimator->SetIntID(0);
  }
  // Only along the facing: the stick's sideways part only turns the dog.
  MoveVec = GetTransform().Forward() * stick.y * velocityCurrent;
  // Replaces the y that the facing gave, so a tilted dog is not driven up or down by the stick and
  // gravity or a jump is not cancelled at each step. With the stick at 0.5 and a current speed of
  // 6, a level dog moves at 3; a negative stick backs it up.
  MoveVec.y = rig ? rig->Velocity().y : 0.0f;
  if (rig) rig->SetVelocity(MoveVec);
}

// Judges the speed asked for, not the one reached, so a dog pushing against a blocked object still
// counts as moving. The vertical part is left out: merely falling onto something triggers nothing.
bool PlayerMoveController::Moving() const {
  return std::fabs(MoveVec.x) > 0.02f || std::fabs(MoveVec.z) > 0.02f;
}

void PlayerMoveController::OnCollisionEnter(const pt::Collision& collision) {
  if (Moving()) GiveDamage(collision, 1);
}

void PlayerMoveController::OnCollisionStay(const pt::Collision& collision) {
  if (Moving()) GiveDamage(collision, 2);
}

// The other object's layer picks at most one reaction, and the tag test at the end is separate, so
// one object can cause both. CollisionState is 1 for a new contact and 2 for a lasting one.
// Lasting contacts call this again and again while the dog moves, so the sounds start only when
// they are not already playing, and OpenBox can be called repeatedly on the same item.
void PlayerMoveController::GiveDamage(const pt::Collision& collision, int CollisionState) {
  pt::GameObject* other = collision.gameObject;
  if (!other) return;
  const std::string layer = pt::LayerMask::LayerToName(other->Layer());
  if (layer == "Firehydrant" || layer == "Reward" || layer == "Lamp") {
    // An item on these layers without an item component is scenery: nothing to open.
    if (auto* item = other->GetComponent<SceneItemAction>()) item->OpenBox();
  } else if (layer == "Obstacle") {
    auto* sound = other->GetComponent<pt::AudioSource>();
    if (sound && !sound->IsPlaying()) sound->Play();
  } else if (layer == "FracturedObject") {
    // With its collider off the piece no longer blocks the dog; nothing in this class turns it
    // back on.
    if (collision.collider) collision.collider->SetEnabled(false);
  } else if (layer == "Car" && CollisionState == 1) {
    // A car takes its damage on the first contact only; one without a breakable component is
    // only an obstacle.
    if (auto* car = other->GetComponent<CarBreakable>()) car->Damage(collision);
  }
  if (other->CompareTag("MoveProps") && BallAudio && !BallAudio->IsPlaying()) BallAudio->Play();
}

void PlayerMoveController::OnTriggerEnter(pt::Collider& other) {
  const std::string layer = pt::LayerMask::LayerToName(other.GetGameObject().Layer());
  if (layer == "Water" || layer == "Boat") {
    if (playerAnimator) playerAnimator->SetBool("Swim", true);
    isSwim = true;
  }
}

void PlayerMoveController::OnTriggerExit(pt::Collider& other) {
  // Leaving a boat keeps the dog swimming: it is still in the water around it.
  if (pt::LayerMask::LayerToName(other.GetGameObject().Layer()) == "Water") {
    if (playerAnimator) playerAnimator->SetBool("Swim", false);
    isSwim = false;
  }
}

// Ends the jump JumpTime seconds after take-off, by the clock and not by landing. Clearing Jumping
// lets FixedUpdate signal Stand again.
void PlayerMoveController::ResetCollider() {
  if (playerCollider) {
    playerCollider->center = defaultColliderCenter;
    playerCollider->MarkChanged();
  }
  Jumping = false;
}

void PlayerMoveController::Show() {
  SetMesh(true);
  pt::InputDevice& input = pt::InputDevice::Active(GetEngine());
  if (!input.TouchControls()) input.SetTouchControls(true);
  SetEnabled(true);
  if (auto* listener = GetComponent<pt::AudioListener>()) listener->SetEnabled(true);
}

// Stops the dog before disabling the component, because the physics step that would zero its speed
// no longer runs afterwards and the body would glide on. Passing false for IsHideControl leaves
// the touch controls as they are.
void PlayerMoveController::Hide(bool IsHideControl) {
  SetMesh(false);
  if (IsHideControl) pt::InputDevice::Active(GetEngine()).SetTouchControls(false);
  StopHorizontal();
  if (playerAnimator) {
    playerAnimator->SetBool("Move", false);
    playerAnimator->SetFloat("MoveSpeed", 0);
  }
  if (auto* listener = GetComponent<pt::AudioListener>()) listener->SetEnabled(false);
  SetEnabled(false);
}

void PlayerMoveController::SetMesh(bool active) {
  // Lists filled in by the scene are used as they stand; empty ones are collected on the first
  // call and then kept, so renderers added later are not switched. Skinned renderers are sorted
  // out here because they have their own list.
  if (MeshRenders.empty())
    for (auto* r : GetGameObject().GetComponentsInChildren<pt::MeshRenderer>(true))
      if (!dynamic_cast<pt::SkinnedMeshRenderer*>(r)) MeshRenders.emplace_back(r);
  if (SkinRenders.empty())
    for (auto* r : GetGameObject().GetComponentsInChildren<pt::SkinnedMeshRenderer>(true))
      SkinRenders.emplace_back(r);
  for (auto& r : MeshRenders)
    if (r) r->SetEnabled(active);
  for (auto& r : SkinRenders)
    if (r) r->SetEnabled(active);
  // Showing the dog also tells subscribers which dog is current, with 0 when none is stored;
  // hiding it tells them nothing.
  if (active && PlayerPrefsKey::onPlayerChangeDelegate.HasSubscribers())
    PlayerPrefsKey::onPlayerChangeDelegate.Invoke(
        PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kCurrentDog, 0));
}

// Undoes what the drive button set, and puts the animator in Swim instead of Stand. Velocity moves
// the body again once it is no longer kinematic.
void PlayerMoveController::StopDrive() {
  IsDriving = false;
  if (rig) rig->SetKinematic(false);
  if (playerAnimator) {
    playerAnimator->SetBool("Drive", false);
    playerAnimator->SetBool("Swim", true);
  }
}

void PlayerMoveController::Mount() {
  if (!sledControl) return;
  sledControl->SetMount();
  // Read after SetMount, whose outcome decides the rest: the reins follow it both ways, but the
  // effect appears only when the sled has just been equipped.
  const bool equipped = sledControl->isEquip;
  if (playerAnimator) playerAnimator->isMount = equipped;
  if (SledReins) SledReins->SetActive(equipped);
  if (!equipped) return;
  if (pt::GameObject* effect = GetEngine().Instantiate("OutDoor/MountEffect", &GetTransform())) {
    effect->GetTransform().SetLocalPosition(pt::Vec3(0));
    effect->GetTransform().SetLocalRotation(pt::Quat(1, 0, 0, 0));
    // The burst is over by then; toggling the sled often must not pile up spent effects.
    GetEngine().Destroy(effect, kMountEffectLife);
  }
}

void PlayerMoveController::PlayerEat() {
  if (playerAnimator) playerAnimator->SetTrigger("Eat");
}

void PlayerMoveController::PlayerSleep() {
  if (playerAnimator) playerAnimator->SetTrigger("Sleep");
}

void PlayerMoveController::Happy() {
  if (playerAnimator) playerAnimator->SetTrigger("Happy");
}

void PlayerMoveController::SetHorn() {
  if (playerAnimator) playerAnimator->SetTrigger("Horn");
  if (!playerController) return;
  // Has to run before Pick is set, because it changes isHornOn. With no toy in reach the gesture
  // still plays and Pick stays false.
  playerController->SetLickAction();
  if (playerAnimator) playerAnimator->SetBool("Pick", playerController->isHornOn);
}

// Only the reaction is played here; Player::GetDamaged calls this and takes off the health itself.
void PlayerMoveController::GetDamage() {
  if (playerAnimator) playerAnimator->SetTrigger("Damage");
}

void PlayerMoveController::Death() {
  isDeath = true;
  // The physics steps that drive the dog stop; without this a dog that dies running glides on.
  StopHorizontal();
  // A flag and not a trigger, so the pose holds until Revive clears it.
  if (playerAnimator) playerAnimator->SetBool("Death", true);
}

// Gives back control only. Player::Revive restores health and its own death flag before calling
// this, so calling it alone leaves the Player dead.
void PlayerMoveController::Revive() {
  isDeath = false;
  if (playerAnimator) playerAnimator->SetBool("Death", false);
}

void PlayerMoveController::PlayerSpring() {
  if (rig) {
    pt::Vec3 v = rig->Velocity();
    // Twice the push of the jump button, with no ground test: a dog falling at 3 goes up at 5.
    // Jumping and the collider are left alone.
    v.y += 8.0f;
    rig->SetVelocity(v);
  }
  if (playerAnimator) playerAnimator->SetSpring();
}

void PlayerMoveController::Jump() {
  // Acts once per dog: nothing clears the flags again.
  if (JumpUp || JumpFall) return;
  BeforePosY = GetTransform().Position().y;
  moveDirection.y = JumpSpeed;
  if (playerAnimator) {
    playerAnimator->SetBool("Stand", false);
    playerAnimator->SetTrigger("Jump");
  }
  JumpUp = true;
}

// The new speed is stored even when Jump() then returns at once because a flag is already set.
void PlayerMoveController::Jump(float jumpSpeed) {
  JumpSpeed = jumpSpeed;
  Jump();
}
