/*
 * Exposes the item base's fields and its two virtual methods, and holds the reward sound that
 * subclasses with an empty GetReward still reach by a qualified call.
 */
#include "game/world/SceneItemAction.h"

PT_REGISTER_COMPONENT(SceneItemAction);

void SceneItemAction::Reflect(pt::TypeBuilder<SceneItemAction>& t) {
  t.Field("itemType", &SceneItemAction::itemType)
      .Field("audioSource", &SceneItemAction::audioSource)
      .Field("rewardClip", &SceneItemAction::rewardClip)
      .Method("GetReward", &SceneItemAction::GetReward)
      .Method("OpenBox", &SceneItemAction::OpenBox);
}

void SceneItemAction::GetReward() {
  if (audioSource && rewardClip) audioSource->PlayOneShot(rewardClip);
}
