/*
 * Seats the dog on a vehicle and later sets it down, splitting each hand-over into an immediate
 * part and one delayed by kHandOverDelay. Trigger contacts find the dog and offer the item to it;
 * OpenBox then seats it and SetShipController follows, while StopDrive is completed by
 * ShowCollider. The handle pmc links these steps, because only the trigger callbacks receive a
 * collider to find the dog from.
 */
#include "game/world/ScenDriveCarAction.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/player/PlayerHud.h"
#include "game/world/DogLookup.h"
#include "game/world/ShipController.h"

PT_REGISTER_COMPONENT(ScenDriveCarAction);

void ScenDriveCarAction::Reflect(pt::TypeBuilder<ScenDriveCarAction>& t) {
  using C = ScenDriveCarAction;
  t.Base<SceneItemAction>()
      .Field("oldParent", &C::oldParent)
      .Field("isDrive", &C::isDrive)
      .Field("itemCollider", &C::itemCollider)
      .Field("shipController", &C::shipController)
      .Field("pmc", &C::pmc)
      .Method("StopDrive", &C::StopDrive)
      .Method("SetShipController", &C::SetShipController)
      .Method("ShowCollider", &C::ShowCollider)
      .Method("PlayAudio", &C::PlayAudio);
}

PlayerMoveController* ScenDriveCarAction::Dog(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return nullptr;
  // The lookup runs only while no dog is held; later contacts tagged Player reuse the handle.
  if (!pmc) pmc = DogLookup::FromCollider(other);
  return pmc.Get();
}

void ScenDriveCarAction::OnTriggerEnter(pt::Collider& other) {
  PlayerMoveController* dog = Dog(other);
  // A dog that is already driving is left alone, so passing another vehicle does not replace its
  // itemAction.
  if (!dog || dog->IsDriving) return;
  dog->itemAction = this;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->ShowDriveButton();
}

void ScenDriveCarAction::OnTriggerExit(pt::Collider& other) {
  PlayerMoveController* dog = Dog(other);
  if (!dog || dog->IsDriving) return;
  // Leaving this vehicle's trigger while standing at another one keeps that one.
  if (dog->itemAction.Get() != this) return;
  dog->itemAction.Reset();
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->HideDriveButton();
}

void ScenDriveCarAction::OpenBox() {
  // OpenBox can be called on every physics step of a contact; without this guard oldParent would
  // be overwritten with the vehicle's own transform.
  if (isDrive) return;
  isDrive = true;
  if (itemCollider) itemCollider->SetEnabled(false);
  PlayerMoveController* dog = pmc.Get();
  if (dog) {
    dog->SetEnabled(false);
    pt::Transform& t = dog->GetTransform();
    oldParent = t.Parent();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(kSeat);
    // No rotation relative to the vehicle, so the dog's right is the vehicle's right when
    // StopDrive steps it out to the left.
    t.SetLocalRotation(pt::Quat(1, 0, 0, 0));
  }
  // The delayed call is given by name, the same one Reflect registers, so rename both together.
  Invoke("SetShipController", kHandOverDelay);
}

void ScenDriveCarAction::SetShipController() {
  if (shipController) shipController->SetEnabled(true);
  PlayAudio();  // the motor runs while the dog steers
}

void ScenDriveCarAction::StopDrive() {
  pt::Log::Info("--------------StopDrive-------------------");
  if (shipController) shipController->SetEnabled(false);
  if (audioSource) audioSource->Stop();
  isDrive = false;
  if (PlayerMoveController* dog = pmc.Get()) {
    dog->StopDrive();
    pt::Transform& t = dog->GetTransform();
    // Out past the vehicle's left side, then back where the dog belonged: a dog set down on
    // the hull would stand on it and push a boat under water.
    t.SetPosition(t.Position() - t.Right() * SideStep(*dog));
    t.SetParent(oldParent.Get(), true);
  }
  // The boarding collider and the dog's controller stay off until the delay has passed, so the dog
  // does not board again at once.
  Invoke("ShowCollider", kHandOverDelay);
}

// Without a solid box hull the step is a plain 0.5. Otherwise it is the hull's left extent plus
// the dog's radius and a 0.1 gap: a hull 2 wide, centred, at scale 1 and with radius 0.3 gives 1 +
// 0.3 + 0.1 = 1.4.
float ScenDriveCarAction::SideStep(PlayerMoveController& dog) {
  float step = 0.5f;
  if (const auto* hull = GetComponent<pt::BoxCollider>(); hull && !hull->isTrigger) {
    const float scale = std::abs(GetTransform().LossyScale().x);
    step = (hull->size.x * 0.5f - hull->center.x) * scale - kSeat.x;
    float radius = 0.3f;
    if (const auto* body = dog.GetComponent<pt::CapsuleCollider>())
      radius = body->radius * std::abs(dog.GetTransform().LossyScale().x);
    step += radius + 0.1f;
  }
  return step;
}

void ScenDriveCarAction::ShowCollider() {
  if (itemCollider) itemCollider->SetEnabled(true);
  if (PlayerMoveController* dog = pmc.Get()) dog->SetEnabled(true);
}

void ScenDriveCarAction::PlayAudio() {
  if (audioSource) audioSource->Play();
}
