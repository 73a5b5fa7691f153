#pragma once
#include "engine/core/GameObject.h"
#include "game/world/SceneItemAction.h"

// Something the dog switches by bumping it (a toy chest's lid): every opening plays the reward
// sound and flips `childObj` on or off, so a push held over several physics steps flips it once
// per step.
class SceneTriggerItem : public SceneItemAction {
 public:
  pt::Handle<pt::GameObject> childObj;  // switched on and off

  static void Reflect(pt::TypeBuilder<SceneTriggerItem>& t);

  void GetReward() override {}
  void OpenBox() override;
};
