/*
 * Holds the quests and moves them between states as messages arrive. A post reaches OnMessage,
 * which raises the counts of Active quests, tells the listeners and calls CheckAll; that decides
 * failures and successes and runs their actions, which may post again or set other quests. State
 * changes go through SetTo, so counts, acceptances and notifications stay in step. The checking_
 * and recheck_ flags turn nested checks into further rounds of the outermost one.
 */
#include "packages/quest/QuestSystem.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/HandleList.h"
#include "engine/core/Log.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestUI.h"

namespace pt {

QuestSystem::QuestSystem(Engine& engine) : engine_(engine) {
  engine.AddStateSection("quests", [this] {
    nlohmann::json out = nlohmann::json::object();
    for (const Quest* q : Quests())
      out[q->id] = {{"state", StateName(q->state)},
                    {"acceptances", q->acceptances},
                    {"maxAcceptances", q->maxAcceptances},
                    {"counts", q->counts}};
    return out;
  });
}

QuestSystem::~QuestSystem() {
  if (auto* messages = engine_.FindService<QuestMessages>())
    for (int id : subscriptions_) messages->Unsubscribe(id);
}

void QuestSystem::AddQuests(const std::vector<std::shared_ptr<Quest>>& quests) {
  for (const auto& q : quests) {
    // Placeholders are skipped outright, so neither Find nor Quests returns them.
    if (q->placeholder) continue;
    if (Find(q->id)) {
      Log::Warning("Quests: \"" + q->id +
                   "\" is already listed by another database; kept the first");
      continue;
    }
    q->state = q->startState;
    // A quest that starts Active has used one acceptance: with a maximum of 1 it is not offered
    // again once it ends.
    q->acceptances = q->startState == QuestState::Active ? 1 : 0;
    // The count vectors run parallel to conditions and failOn; OnMessage and CheckAll use one
    // index for both.
    q->counts.assign(q->conditions.size(), 0);
    q->failCounts.assign(q->failOn.size(), 0);
    quests_.push_back(q);
  }
  Resubscribe();
  // A quest that starts Active may already have its conditions met, for instance by another quest
  // that is done.
  CheckAll();
}

void QuestSystem::RemoveQuests(const std::vector<std::shared_ptr<Quest>>& quests) {
  // Compared by pointer, not by id: a database whose duplicate was refused must not take away the
  // first holder's quest.
  std::erase_if(quests_, [&](const std::shared_ptr<Quest>& q) {
    for (const auto& r : quests)
      if (r == q) return true;
    return false;
  });
  Resubscribe();
}

Quest* QuestSystem::Find(const std::string& id) const {
  for (const auto& q : quests_)
    if (q->id == id) return q.get();
  return nullptr;
}

std::optional<QuestState> QuestSystem::GetState(const std::string& id) const {
  if (const Quest* q = Find(id)) return q->state;
  return std::nullopt;
}

bool QuestSystem::SetState(const std::string& id, QuestState state) {
  Quest* q = Find(id);
  if (!q) return false;
  SetTo(*q, state);
  CheckAll();
  return true;
}

bool QuestSystem::IsOffered(const Quest& q) {
  // A finished quest can be offered again: with 1 of 2 acceptances used, a Successful one still
  // is.
  if (q.placeholder || q.acceptances >= q.maxAcceptances) return false;
  return q.state == QuestState::WaitingToStart || q.state == QuestState::Successful ||
         q.state == QuestState::Failed;
}

bool QuestSystem::Accept(const std::string& id) {
  Quest* q = Find(id);
  if (!q || !IsOffered(*q)) return false;
  SetTo(*q, QuestState::Active);
  CheckAll();
  return true;
}

int QuestSystem::AddChangeListener(const Object* owner, ChangeListener listener) {
  const int id = nextListener_++;
  listeners_.push_back({id, owner ? owner->Life() : nullptr, std::move(listener)});
  return id;
}

void QuestSystem::RemoveChangeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

std::vector<Quest*> QuestSystem::Quests() const {
  std::vector<Quest*> out;
  for (const auto& q : quests_) out.push_back(q.get());
  return out;
}

void QuestSystem::SetTo(Quest& quest, QuestState state) {
  // Setting the present state does nothing, so it neither clears the counts, uses an acceptance
  // nor tells anyone.
  if (quest.state == state) return;
  const QuestState previous = quest.state;
  quest.state = state;
  if (state == QuestState::Active) {
    std::fill(quest.counts.begin(), quest.counts.end(), 0);
    std::fill(quest.failCounts.begin(), quest.failCounts.end(), 0);
    ++quest.acceptances;
  }
  // Set before the listeners run, so a CheckAll already under way makes another round for this
  // change.
  recheck_ = true;
  Tell(Change{quest, previous});
}

void QuestSystem::Tell(const Change& change) {
  // A copy: a listener may add or remove listeners.
  auto listeners = listeners_;
  for (const auto& l : listeners)
    if (!l.life || l.life->alive) l.fn(change);
}

bool QuestSystem::Met(const Quest&, const QuestCondition& c, int count) const {
  if (c.kind == QuestCondition::Kind::QuestDone) {
    // Such a condition has no count of its own; it follows the other quest's present state, and an
    // unknown id is not met.
    const Quest* other = Find(c.questId);
    return other && other->IsDone();
  }
  return count >= c.count;
}

// Runs until nothing changes; changes made while it runs (by listeners or actions) only ask
// for another round, so outcomes never nest.
void QuestSystem::CheckAll() {
  if (checking_) {
    recheck_ = true;
    return;
  }
  checking_ = true;
  recheck_ = true;
  while (recheck_) {
    recheck_ = false;
    // Walks a copy that shares ownership: listeners and actions may add or remove quests, and the
    // one in hand must stay alive.
    for (auto& ptr : std::vector<std::shared_ptr<Quest>>(quests_)) {
      Quest& q = *ptr;
      if (q.state != QuestState::Active) continue;
      bool failed = false;
      // Failure is tested first, so a message that meets both a failOn entry and the last
      // condition fails the quest.
      for (size_t i = 0; i < q.failOn.size() && !failed; ++i)
        failed = Met(q, q.failOn[i], q.failCounts[i]);
      if (failed) {
        SetTo(q, QuestState::Failed);
        RunActions(q.onFailure);
        continue;
      }
      // With no conditions, the test below would come out true and complete the quest at once.
      if (q.conditions.empty()) continue;
      bool all = true;
      for (size_t i = 0; i < q.conditions.size() && all; ++i)
        all = Met(q, q.conditions[i], q.counts[i]);
      if (all) {
        // The state changes before the actions run, so a message they post no longer counts for
        // this quest and it cannot succeed twice.
        SetTo(q, QuestState::Successful);
        RunActions(q.onSuccess);
      }
    }
  }
  checking_ = false;
}

void QuestSystem::RunActions(const std::vector<QuestAction>& actions) {
  for (const QuestAction& a : actions) {
    if (a.kind == QuestAction::Kind::Post) {
      // If this check was started by a message, the post waits until that delivery ends; otherwise
      // it is delivered right here and OnMessage's own CheckAll only asks for another round.
      QuestMessages::Of(engine_).Post(nullptr, a.message, a.parameter, a.value);
    } else if (Quest* other = Find(a.questId)) {
      SetTo(*other, a.state);
    } else {
      Log::Warning("Quests: an action sets the unknown quest \"" + a.questId + "\"");
    }
  }
}

// One subscription per (message, parameter) pair that any quest counts.
void QuestSystem::Resubscribe() {
  QuestMessages& messages = QuestMessages::Of(engine_);
  for (int id : subscriptions_) messages.Unsubscribe(id);
  subscriptions_.clear();
  // The set drops repeats: OnMessage walks every quest, so a second subscription to the same pair
  // would count each post twice.
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto& q : quests_) {
    for (const auto* list : {&q->conditions, &q->failOn})
      for (const auto& c : *list)
        if (c.kind == QuestCondition::Kind::Message) pairs.insert({c.message, c.parameter});
  }
  for (const auto& [message, parameter] : pairs)
    subscriptions_.push_back(
        messages.Subscribe(nullptr, message, parameter,
                           [this](const QuestMessage& m) { OnMessage(m.message, m.parameter); }));
}

void QuestSystem::OnMessage(std::string_view message, std::string_view parameter) {
  auto matches = [&](const QuestCondition& c) {
    return c.kind == QuestCondition::Kind::Message && c.message == message &&
           c.parameter == parameter;
  };
  // Counts are all raised before anyone is told, and the shared pointers keep a quest alive if a
  // listener removes it.
  std::vector<std::pair<std::shared_ptr<Quest>, int>> progressed;
  for (const auto& q : quests_) {
    if (q->state != QuestState::Active) continue;
    for (size_t i = 0; i < q->conditions.size(); ++i)
      if (matches(q->conditions[i])) {
        // Counting goes on past the required number, since a quest may still be waiting for its
        // other conditions.
        ++q->counts[i];
        progressed.emplace_back(q, static_cast<int>(i));
      }
    for (size_t i = 0; i < q->failOn.size(); ++i)
      if (matches(q->failOn[i])) {
        ++q->failCounts[i];
        recheck_ = true;
      }
  }
  for (const auto& [q, i] : progressed) Tell(Change{*q, q->state, i});
  // Failure counts are not announced as changes; recheck_ is what brings a message that raised
  // only those to the check.
  if (!progressed.empty() || recheck_) CheckAll();
}

namespace {
// The live members of a registry whose objects are active, up to `limit` of them.
template <class T>
std::vector<T*> ActiveIn(const std::vector<Handle<T>>& list, size_t limit) {
  std::vector<T*> out;
  for (const auto& handle : list) {
    if (out.size() >= limit) break;
    if (T* item = handle.Get(); item && item->GetGameObject().ActiveInHierarchy())
      out.push_back(item);
  }
  return out;
}
}  // namespace

void QuestSystem::AddWindow(QuestUI* window) {
  AppendPruned(windows_, window);
}

QuestUI* QuestSystem::Window() const {
  // A limit of 1 ends the search at the first window found.
  const std::vector<QuestUI*> first = ActiveIn(windows_, 1);
  return first.empty() ? nullptr : first.front();
}

void QuestSystem::AddGiver(QuestGiver* giver) {
  AppendPruned(givers_, giver);
}

std::vector<QuestGiver*> QuestSystem::Givers() const {
  return ActiveIn(givers_, givers_.size());
}

}  // namespace pt
