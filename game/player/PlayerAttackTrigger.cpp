/*
 * Turns trigger contacts into bites and carries a toy in the mouth. Enter and stay both run the
 * bite test, which goes through only for a solid collider with a living damageable component while
 * the animator is in an attack state. Enter and exit also track the toy in reach, but leave the
 * handle alone while a toy is carried, so it keeps naming that toy until SetLickAction drops it.
 */
#include "game/player/PlayerAttackTrigger.h"

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerMoveController.h"

PT_REGISTER_COMPONENT(PlayerAttackTrigger);

namespace {

// The first living component of `object` that can be hurt.
pt::Component* DamageableOn(const pt::GameObject& object) {
  for (const auto& c : object.Components())
    if (c->IsAlive() && dynamic_cast<Damageable*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

void PlayerAttackTrigger::Reflect(pt::TypeBuilder<PlayerAttackTrigger>& t) {
  using C = PlayerAttackTrigger;
  t.Field("damageMultiplier", &C::damageMultiplier)
      .Field("hornParent", &C::hornParent)
      .Field("isHornOn", &C::isHornOn)
      .Field("corn", &C::corn)
      .Field("myAnimal", &C::myAnimal)
      .Field("playerAnimator", &C::playerAnimator)
      .Field("enemy", &C::enemy)
      .Field("biteAudio", &C::biteAudio)
      .Field("biteClip", &C::biteClip)
      .Method("SetLickAction", &C::SetLickAction);
}

void PlayerAttackTrigger::Start() {
  myAnimal = GetGameObject().GetComponentInParent<PlayerMoveController>();
  playerAnimator = GetGameObject().GetComponentInParent<AnimalAnimator>();
}

void PlayerAttackTrigger::OnTriggerEnter(pt::Collider& other) {
  if (!isHornOn)
    if (auto* toy = other.GetGameObject().GetComponent<CornController>()) corn = toy;
  BiteTest(other);
}

void PlayerAttackTrigger::OnTriggerStay(pt::Collider& other) {
  BiteTest(other);
}

void PlayerAttackTrigger::OnTriggerExit(pt::Collider& other) {
  if (isHornOn) return;
  auto* toy = other.GetGameObject().GetComponent<CornController>();
  // Another toy leaving the volume must not clear the one still in reach.
  if (toy && corn.Get() == toy) corn.Reset();
}

void PlayerAttackTrigger::BiteTest(pt::Collider& other) {
  if (other.IsTrigger()) return;
  // Overwritten for each solid collider before the attack check, so it reads null after one that
  // can't be hurt.
  enemy = DamageableOn(other.GetGameObject());
  if (!enemy) return;
  if (!playerAnimator) return;
  const int32_t tag = playerAnimator->AnimTag();
  if (tag != pt::AnimatorStringToHash("Attack") && tag != pt::AnimatorStringToHash("Attack Melee"))
    return;
  const pt::Vec3 dog = myAnimal ? myAnimal->GetTransform().Position() : GetTransform().Position();
  const float strength = myAnimal ? myAnimal->attackStrength : 1.0f;
  // The vector points from the target's centre to the dog; a multiplier of 1.5 with strength 2
  // passes 3.
  const DamageValues hit(dog - other.GetBounds().center, damageMultiplier * strength);
  if (dynamic_cast<Damageable*>(enemy.Get())->getDamaged(hit) && biteAudio && biteClip)
    biteAudio->PlayOneShot(biteClip);
}

void PlayerAttackTrigger::SetLickAction() {
  if (isHornOn) {
    if (corn) corn->SetMouseDown();
    // A toy that is gone (destroyed while carried) leaves the mouth empty too.
    corn.Reset();
    isHornOn = false;
  } else if (corn) {
    corn->SetMouseOn(hornParent.Get(), false);
    isHornOn = true;
  }
}
