/*
 * Switches the spray object on and has no code to switch it off, so repeated openings change
 * nothing.
 */
#include "game/world/SceneFireHydrantAction.h"

PT_REGISTER_COMPONENT(SceneFireHydrantAction);

void SceneFireHydrantAction::Reflect(pt::TypeBuilder<SceneFireHydrantAction>& t) {
  t.Base<SceneItemAction>().Field("waterFX", &SceneFireHydrantAction::waterFX);
}

void SceneFireHydrantAction::OpenBox() {
  if (waterFX) waterFX->SetActive(true);
}
