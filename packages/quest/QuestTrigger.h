#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// On a trigger zone with a QuestMessageSender: every entry of a collider tagged "Player"
// sends the sender's entry 0 (a visit to the pond, the deck, the fairground).
class QuestTrigger : public Component {
 public:
  static void Reflect(TypeBuilder<QuestTrigger>&) {}
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace pt
