/*
 * Switches the animal's action script on and off with this object's visibility, and uses the
 * moment it leaves view to remove a dead animal.
 */
#include "game/world/DisableWildActionScript.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(DisableWildActionScript);

void DisableWildActionScript::Reflect(pt::TypeBuilder<DisableWildActionScript>& t) {
  t.Field("itemScript", &DisableWildActionScript::itemScript);
}

void DisableWildActionScript::Awake() {
  // Replaces any value the reflected field held.
  itemScript = GetGameObject().GetComponentInParent<SceneWildAnimalAction>();
}

void DisableWildActionScript::OnBecameVisible() {
  if (itemScript) itemScript->SetEnabled(true);
}

void DisableWildActionScript::OnBecameInvisible() {
  if (!itemScript) return;
  if (itemScript->Death)
    itemScript->DeathDestory();
  else
    itemScript->SetEnabled(false);
}
