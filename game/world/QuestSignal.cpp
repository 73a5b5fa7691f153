/*
 * Checks the index against the sender's current message list before sending, so callers can pass a
 * fixed index for any item.
 */
#include "game/world/QuestSignal.h"

#include "engine/core/GameObject.h"
#include "packages/quest/QuestMessageSender.h"

namespace QuestSignal {

void Send(const pt::GameObject& item, int index) {
  auto* sender = item.GetComponent<pt::QuestMessageSender>();
  if (!sender || index < 0 || index >= static_cast<int>(sender->messages.size())) return;
  sender->Send(index);
}

}  // namespace QuestSignal
