/*
 * Switches the water object by trigger contacts tagged Player; the quest entry is sent on entering
 * even when no water object is set.
 */
#include "game/world/SceneBathShowerItem.h"

#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(SceneBathShowerItem);

void SceneBathShowerItem::Reflect(pt::TypeBuilder<SceneBathShowerItem>& t) {
  t.Field("showerParticle", &SceneBathShowerItem::showerParticle);
}

void SceneBathShowerItem::OnTriggerEnter(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (showerParticle) showerParticle->SetActive(true);
  QuestSignal::Send(GetGameObject(), 0);
}

void SceneBathShowerItem::OnTriggerExit(pt::Collider& other) {
  if (other.GetGameObject().CompareTag("Player") && showerParticle)
    showerParticle->SetActive(false);
}
