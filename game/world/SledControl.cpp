#include "game/world/SledControl.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerHud.h"
#include "game/world/DogLookup.h"
#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(SledControl);

void SledControl::Reflect(pt::TypeBuilder<SledControl>& t) {
  using C = SledControl;
  t.Field("RopeObj", &C::RopeObj)
      .Field("conJoint", &C::conJoint)
      .Field("isEquip", &C::isEquip)
      .Field("player", &C::player)
      .Field("VegTrans", &C::VegTrans)
      .Method("SetMount", &C::SetMount);
}

void SledControl::OnTriggerEnter(pt::Collider& other) {
  PlayerMoveController* dog = DogLookup::FromCollider(other);
  if (!dog) return;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->SetMountButton(true);
  if (player) return;
  // A dog pulling another sled keeps that one: relinking would leave the coupled sled out of
  // the mount button's reach (and a second press would couple this one too).
  if (SledControl* linked = dog->sledControl.Get(); linked && linked != this && linked->isEquip)
    return;
  player = dog;
  dog->sledControl = this;
}

void SledControl::OnTriggerExit(pt::Collider& other) {
  if (isEquip || !other.GetGameObject().CompareTag("Player")) return;
  PlayerMoveController* dog = player.Get();
  player.Reset();
  // Only the sled the dog is linked to gives up the link and the button.
  if (!dog || dog->sledControl.Get() != this) return;
  dog->sledControl.Reset();
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->SetMountButton(false);
}

void SledControl::SetMount() {
  if (isEquip)
    Uncouple();
  else
    Couple();
}

void SledControl::Couple() {
  isEquip = true;
  PlayerMoveController* dog = player.Get();
  if (conJoint && dog) {
    if (pt::Transform* hitch = dog->GetTransform().Find(kHitch)) {
      conJoint->GetTransform().SetPositionAndRotation(hitch->Position(), hitch->Rotation());
    }
    conJoint->Connect(dog->GetComponent<pt::Rigidbody>());
  }
  if (RopeObj) RopeObj->SetActive(true);
  QuestSignal::Send(GetGameObject(), 0);
}

void SledControl::Uncouple() {
  isEquip = false;
  if (conJoint) conJoint->Disconnect();
  if (RopeObj) RopeObj->SetActive(false);
}
