#pragma once
#include "engine/core/GameObject.h"
#include "game/world/SceneItemAction.h"

// A fire hydrant: the first bump starts its spray, which then runs until the scene ends.
class SceneFireHydrantAction : public SceneItemAction {
 public:
  pt::Handle<pt::GameObject> waterFX;  // the water spray

  static void Reflect(pt::TypeBuilder<SceneFireHydrantAction>& t);

  void OpenBox() override;
};
