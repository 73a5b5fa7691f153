/*
 * Turns quest changes into toasts on the scene's QuestUI. Start subscribes to the QuestSystem, and
 * OnChange reports progress, success, failure and new quests. New quests are held back until
 * startDelay has passed; Update then announces those already active in one sweep. The announced_
 * set keeps a quest from being announced twice in the same round.
 */
#include "packages/quest/QuestJournal.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/ui/Theme.h"
#include "packages/quest/QuestUI.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestJournal);

void QuestJournal::Reflect(TypeBuilder<QuestJournal>& t) {
  t.Field("startDelay", &QuestJournal::startDelay).Method("ShowWindow", &QuestJournal::ShowWindow);
}

std::string QuestJournal::NewQuestHeadline(const Quest& q) {
  std::string what;
  // The first message condition with a text gives the detail; without one the title stands alone.
  // Title "Snack time" and text "Bones" make "Snack time: bones".
  for (const QuestCondition& c : q.conditions)
    if (c.kind == QuestCondition::Kind::Message && !c.text.empty()) {
      what = c.text;
      break;
    }
  if (what.empty()) return q.title;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
  return q.title + ": " + what;
}

std::string QuestJournal::CompleteHeadline(const Quest& q) {
  const int coins = q.CoinReward();
  return coins > 0 ? "Quest complete! +" + std::to_string(coins) + " coins" : "Quest complete!";
}

void QuestJournal::Start() {
  startTime_ = GetEngine().GetTime().GameTime();
  listener_ =
      QuestSystem::Of(GetEngine()).AddChangeListener(this, [this](const QuestSystem::Change& c) {
        OnChange(c);
      });
}

void QuestJournal::OnDestroy() {
  // Looked up with a null check, so nothing is removed when the service does not exist. The
  // listener captures `this` and must not outlive the journal.
  if (auto* system = GetEngine().FindService<QuestSystem>())
    system->RemoveChangeListener(listener_);
}

void QuestJournal::Update() {
  // Runs its sweep once: after the delay started_ stays true, and later activations are announced
  // by OnChange.
  if (started_ || GetEngine().GetTime().GameTime() - startTime_ < startDelay) return;
  started_ = true;
  for (const Quest* q : QuestSystem::Of(GetEngine()).Quests())
    if (q->state == QuestState::Active) Announce(*q);
}

void QuestJournal::Announce(const Quest& q) {
  // Inserting doubles as the test: an id already in the set ends the call.
  if (!announced_.insert(q.id).second) return;
  QuestUI* ui = QuestUI::In(GetEngine());
  if (!ui) return;
  const int coins = q.CoinReward();
  ui->Toast(NewQuestHeadline(q),
            coins > 0 ? "New quest, reward " + std::to_string(coins) + " coins" : "New quest",
            theme::kAccent, ui->newQuestClip);
}

void QuestJournal::OnChange(const QuestSystem::Change& c) {
  const Quest& q = c.quest;
  QuestUI* ui = QuestUI::In(GetEngine());
  // A condition index of 0 or more means a count moved; otherwise the quest's state changed.
  if (c.condition >= 0) {
    const QuestCondition& cond = q.conditions[c.condition];
    const int count = q.counts[c.condition];
    // The last count completes the quest: its success toast says it.
    if (ui && count < cond.count)
      ui->Toast(q.title,
                (cond.text.empty() ? cond.message : cond.text) + " " + std::to_string(count) + "/" +
                    std::to_string(cond.count),
                theme::kWater, nullptr);
    return;
  }
  switch (q.state) {
    case QuestState::Active:
      // Entered again (repeated, restarted): a new round to announce.
      announced_.erase(q.id);
      // Before the delay is over nothing is shown; the sweep in Update picks the quest up if it is
      // still active.
      if (started_) Announce(q);
      break;
    case QuestState::Successful:
      if (ui) ui->Toast(CompleteHeadline(q), q.title, theme::kGood, ui->questDoneClip);
      break;
    case QuestState::Failed:
      if (ui) ui->Toast("Quest failed", q.title, theme::kDanger, nullptr);
      break;
    // The remaining states change without a toast.
    default:
      break;
  }
}

void QuestJournal::ShowWindow() {
  if (QuestUI* ui = QuestUI::In(GetEngine())) ui->ShowJournal();
}

}  // namespace pt
