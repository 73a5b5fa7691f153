/*
 * Listens for three quest messages while enabled and acts on coins, acceptance limits and
 * restarts. The handlers capture this component, so OnDisable has to drop the subscriptions whose
 * ids OnEnable collected.
 */
#include "game/world/QuestInventory.h"

#include "engine/core/Engine.h"
#include "game/player/PlayerHud.h"
#include "game/world/Rewards.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestSystem.h"
#include "packages/quest/QuestUI.h"

PT_REGISTER_COMPONENT(QuestInventory);

namespace {
// The quest screen's own journal button gives way to the HUD's while a HUD is up.
const bool kHudJournal = [] {
  // Installed during static initialisation, but PlayerHud::main is read when the inner function is
  // called, so the answer follows the HUD as it comes and goes.
  pt::QuestUI::HudHasJournal() = [] { return static_cast<bool>(PlayerHud::main); };
  return true;
}();
}  // namespace

void QuestInventory::Reflect(pt::TypeBuilder<QuestInventory>& t) {
  t.Base<pt::QuestSaver>().Field("ResetQuests", &QuestInventory::ResetQuests);
}

void QuestInventory::OnEnable() {
  pt::QuestMessages& messages = pt::QuestMessages::Of(GetEngine());
  subscriptions_.push_back(messages.Subscribe(this, "Reward", "Coin", [this](auto& m) {
    Rewards::AddCoins(m.FirstInt(1), GetComponent<PlayerHud>());
  }));
  subscriptions_.push_back(messages.Subscribe(this, "Reset", "MaxTime", [this](auto& m) {
    // An id that matches no quest is ignored.
    if (pt::Quest* q = pt::QuestSystem::Of(GetEngine()).Find(m.FirstText("null")))
      q->maxAcceptances = 1;
  }));
  subscriptions_.push_back(messages.Subscribe(this, "Reset", "Failed", [this](auto& m) {
    StartCoroutine(RestartQuest(m.FirstText("null")));
  }));
}

void QuestInventory::OnDisable() {
  // The message service may already be gone here; the ids are then just forgotten.
  if (auto* messages = GetEngine().FindService<pt::QuestMessages>())
    for (int id : subscriptions_) messages->Unsubscribe(id);
  subscriptions_.clear();
}

// The id is taken by value because the coroutine goes on after the message handler has returned,
// when a reference to the handler's temporary text would dangle.
pt::Routine QuestInventory::RestartQuest(std::string id) {
  co_await pt::WaitForSeconds(kRestartDelay);
  pt::QuestSystem::Of(GetEngine()).SetState(id, pt::QuestState::Active);
}
