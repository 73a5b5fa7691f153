/*
 * Sends entry 0 of the QuestMessageSender beside it when a collider tagged "Player" enters, and
 * does nothing without one.
 */
#include "packages/quest/QuestTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "packages/quest/QuestMessageSender.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestTrigger);

void QuestTrigger::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (auto* sender = GetComponent<QuestMessageSender>()) sender->Send(0);
}

}  // namespace pt
