#pragma once
#include "engine/core/GameObject.h"
#include "game/world/SceneItemAction.h"

// A bone to pick up: taking it plays the reward sound, hides the bone (renderer and collider
// off; the object stays so its effects can run), shows the pick-up effect, stops the idle one
// and sends the object's quest entry 0. Single-use through contact, since the collider is off.
class SceneBoneItem : public SceneItemAction {
 public:
  pt::Handle<pt::GameObject> pickParticle;  // the pick-up effect
  pt::Handle<pt::GameObject> IdleParticle;  // shown while the bone waits (optional)

  static void Reflect(pt::TypeBuilder<SceneBoneItem>& t);

  void GetReward() override {}
  void OpenBox() override;
};
