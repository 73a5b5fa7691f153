/*
 * Connects a character in the world with the quest system and the quest UI. Update works out from
 * the current quest states whether there is an offer, animates the marker accordingly, and offers
 * or withdraws the Talk button by the player's distance. The dialogue calls go on to QuestUI, and
 * accepting goes through QuestSystem, which holds the quest states.
 */
#include "packages/quest/QuestGiver.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "packages/quest/QuestSystem.h"
#include "packages/quest/QuestUI.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestGiver);

void QuestGiver::Reflect(TypeBuilder<QuestGiver>& t) {
  t.Field("giverName", &QuestGiver::giverName)
      .Field("greeting", &QuestGiver::greeting)
      .Field("quests", &QuestGiver::quests)
      .Field("marker", &QuestGiver::marker)
      .Field("talkDistance", &QuestGiver::talkDistance)
      .Field("bobHeight", &QuestGiver::bobHeight)
      .Field("bobPeriod", &QuestGiver::bobPeriod)
      .Method("StartDialogue", &QuestGiver::StartDialogue)
      .Method("AcceptQuest", &QuestGiver::AcceptQuest)
      .Method("DeclineQuest", &QuestGiver::DeclineQuest);
}

void QuestGiver::Awake() {
  QuestSystem::Of(GetEngine()).AddGiver(this);
}

void QuestGiver::Start() {
  // The resting place is remembered once, and each bob is computed from it, so the movement cannot
  // drift.
  if (marker) markerHome_ = marker->GetTransform().LocalPosition();
}

std::vector<Quest*> QuestGiver::Offers() const {
  std::vector<Quest*> out;
  const QuestSystem& system = QuestSystem::Of(GetEngine());
  // Keeps the order of `quests`; ids the system does not know are skipped.
  for (const std::string& id : quests)
    if (Quest* q = system.Find(id); q && QuestSystem::IsOffered(*q)) out.push_back(q);
  return out;
}

std::vector<Quest*> QuestGiver::ActiveQuests() const {
  std::vector<Quest*> out;
  const QuestSystem& system = QuestSystem::Of(GetEngine());
  for (const std::string& id : quests)
    if (Quest* q = system.Find(id); q && q->state == QuestState::Active) out.push_back(q);
  return out;
}

void QuestGiver::Update() {
  if (marker) {
    const bool offer = !Offers().empty();
    if (marker->ActiveSelf() != offer) marker->SetActive(offer);
    if (offer) {
      const double t = GetEngine().GetTime().GameTime();
      // One full swing per bobPeriod: with the defaults, at t = 0.3 s the sine is 1 and the marker
      // is 0.15 m above its rest.
      const float s = static_cast<float>(std::sin(2 * std::numbers::pi * t / bobPeriod));
      marker->GetTransform().SetLocalPosition(markerHome_ + Vec3(0, bobHeight * s, 0));
      // Turns 90 degrees a second, a full turn in 4 s. The wrap is done in double, before the
      // cast, so the angle stays precise after a long game time.
      marker->GetTransform().SetLocalRotation(
          math::Euler(0, static_cast<float>(std::fmod(t * 90.0, 360.0)), 0));
    }
  }
  QuestUI* ui = QuestUI::In(GetEngine());
  if (!ui) return;
  if (!player_) player_ = GetEngine().FindWithTag("Player");
  bool near = false;
  if (player_ && player_->ActiveInHierarchy()) {
    Vec3 d = player_->GetTransform().Position() - GetTransform().Position();
    // Height is ignored: a player 1.5 m and 2 m away along the ground axes is at 2.5 m, within the
    // default 3 m, however high the giver stands.
    d.y = 0;
    near = glm::length(d) <= talkDistance;
  }
  if (near)
    ui->OfferTalk(this);
  else
    ui->WithdrawTalk(this);
}

void QuestGiver::OnDisable() {
  // Update no longer runs once disabled, so the Talk button has to be withdrawn here.
  if (QuestUI* ui = QuestUI::In(GetEngine())) ui->WithdrawTalk(this);
}

void QuestGiver::StartDialogue(GameObject*) {
  if (QuestUI* ui = QuestUI::In(GetEngine())) ui->OpenDialogue(*this);
}

bool QuestGiver::AcceptQuest(const std::string& id) {
  bool listed = false;
  // A giver accepts only quests from its own list, even if the system would allow others.
  for (const std::string& q : quests) listed = listed || q == id;
  if (!listed || !QuestSystem::Of(GetEngine()).Accept(id)) return false;
  // An open dialogue still lists the offer just taken, so it is refreshed.
  if (QuestUI* ui = QuestUI::In(GetEngine()); ui && ui->DialogueOpen()) ui->RefreshDialogue();
  return true;
}

void QuestGiver::DeclineQuest(const std::string& id) {
  // Only the open dialogue hears of it; the quest's state is not touched here.
  if (QuestUI* ui = QuestUI::In(GetEngine()); ui && ui->DialogueOpen()) ui->Decline(id);
}

}  // namespace pt
