/*
 * Flips the child from its current active state rather than a stored flag, so changes made
 * elsewhere are taken into account.
 */
#include "game/world/SceneTriggerItem.h"

PT_REGISTER_COMPONENT(SceneTriggerItem);

void SceneTriggerItem::Reflect(pt::TypeBuilder<SceneTriggerItem>& t) {
  t.Base<SceneItemAction>().Field("childObj", &SceneTriggerItem::childObj);
}

void SceneTriggerItem::OpenBox() {
  SceneItemAction::GetReward();
  if (childObj) childObj->SetActive(!childObj->ActiveSelf());
}
