/*
 * A trigger zone that sends its quest message for objects on the chosen layers. With no animal
 * assigned, entry alone is enough; with one, the animal must be in its Evade state, and coins,
 * experience and a coin burst come on top. Once a message has gone out, isSended turns later
 * entries away.
 */
#include "game/world/QuestSend.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"
#include "game/player/PlayerHud.h"
#include "game/world/Rewards.h"
#include "packages/quest/QuestMessageSender.h"

PT_REGISTER_COMPONENT(QuestSend);

void QuestSend::Reflect(pt::TypeBuilder<QuestSend>& t) {
  t.Field("wildAniaml", &QuestSend::wildAniaml)
      .Field("tiggerLayer", &QuestSend::tiggerLayer)
      .Field("isSended", &QuestSend::isSended)
      .Field("value", &QuestSend::value)
      .Field("score", &QuestSend::score);
}

void QuestSend::SendOnce() {
  if (auto* sender = GetComponent<pt::QuestMessageSender>()) {
    isSended = true;
    sender->Send(0);
  }
}

void QuestSend::OnTriggerEnter(pt::Collider& other) {
  if (isSended || !tiggerLayer.Contains(other.GetGameObject().Layer())) return;
  if (!wildAniaml) {
    // A zone made for an animal that is gone (caught, despawned) waits for nothing any more.
    if (wildAniaml.Raw()) return;
    // The handle was never set, so this is a plain zone: message only, no reward.
    SendOnce();
    return;
  }
  // An entry in another state uses nothing up, so a later one can still succeed.
  if (wildAniaml->m_state != SceneWildAnimalAction::State::Evade) return;
  SendOnce();
  GetEngine().Instantiate(Rewards::kCoinBurst,
                          GetTransform().Position() + pt::Vec3(0, kBurstHeight, 0),
                          pt::Quat(1, 0, 0, 0));
  Rewards::AddCoins(value);
  Rewards::AddExperience(static_cast<float>(score));
}

// Goes by the Player tag rather than tiggerLayer and ignores isSended, so the buy button is
// cleared even after the zone has sent its message.
void QuestSend::OnTriggerExit(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->SetVegBuyButton(false, 0, nullptr);
}
