/*
 * Polls for the tagged object each frame while its handle is empty, then gives the address of that
 * object's transform to the bars.
 */
#include "game/world/VitalBarPlayerLink.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/VitalBarFollow.h"

PT_REGISTER_COMPONENT(VitalBarPlayerLink);

void VitalBarPlayerLink::Update() {
  if (dog_) return;
  pt::GameObject* dog = GetEngine().FindWithTag("Player");
  if (!dog) return;
  dog_ = dog;
  for (VitalBarFollow* bar : GetGameObject().GetComponentsInChildren<VitalBarFollow>(true))
    bar->PlayerTrans = &dog->GetTransform();
}
