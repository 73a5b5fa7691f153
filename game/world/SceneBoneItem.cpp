/*
 * Carries out the whole pick-up in OpenBox, skipping the parts whose component or effect object is
 * missing.
 */
#include "game/world/SceneBoneItem.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(SceneBoneItem);

void SceneBoneItem::Reflect(pt::TypeBuilder<SceneBoneItem>& t) {
  t.Base<SceneItemAction>()
      .Field("pickParticle", &SceneBoneItem::pickParticle)
      .Field("IdleParticle", &SceneBoneItem::IdleParticle);
}

void SceneBoneItem::OpenBox() {
  // Called on the base by name because this class overrides GetReward with an empty body; a plain
  // call would play nothing.
  SceneItemAction::GetReward();
  if (auto* renderer = GetGameObject().GetComponent<pt::Renderer>()) renderer->SetEnabled(false);
  if (auto* collider = GetGameObject().GetComponent<pt::Collider>()) collider->SetEnabled(false);
  if (pickParticle) pickParticle->SetActive(true);
  if (IdleParticle) IdleParticle->SetActive(false);
  QuestSignal::Send(GetGameObject(), 0);
}
