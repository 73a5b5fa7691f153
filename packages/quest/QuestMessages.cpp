/*
 * Routes posts to listeners by exact (message, parameter) pair. Subscribe files a listener in the
 * list of its pair, Post finds that list and calls it through Deliver, and Settle tidies up after
 * each delivery. While a delivery runs, no list grows or shrinks: new subscriptions wait in
 * pending_, ended ones are only marked, and nested posts wait in queue_.
 */
#include "packages/quest/QuestMessages.h"

#include <algorithm>

namespace pt {

QuestMessages::QuestMessages(Engine&) {}

size_t QuestMessages::KeyHash::operator()(const KeyView& k) const {
  const size_t a = std::hash<std::string_view>()(k.message);
  const size_t b = std::hash<std::string_view>()(k.parameter);
  // The shifts make the mix depend on order, so swapping message and parameter normally gives
  // another hash.
  return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

int QuestMessages::Subscribe(const Object* owner, std::string_view message,
                             std::string_view parameter, Listener listener) {
  const int id = nextId_++;
  Subscription s{id, owner, owner ? owner->Life() : nullptr, std::move(listener), false};
  Key key{std::string(message), std::string(parameter)};
  if (delivering_) {
    byId_[id] = nullptr;
    pending_.emplace_back(std::move(key), std::move(s));
  } else {
    Add(std::move(key), std::move(s));
  }
  return id;
}

void QuestMessages::Add(Key key, Subscription s) {
  auto it = lists_.find(KeyView{key.message, key.parameter});
  if (it == lists_.end()) it = lists_.emplace(std::move(key), List{}).first;
  // The pointer stays good when the map rehashes, since unordered_map does not move its elements;
  // Settle erases a list only once it is empty.
  byId_[s.id] = &it->second;
  it->second.push_back(std::move(s));
}

void QuestMessages::Unsubscribe(int id) {
  auto found = byId_.find(id);
  if (found == byId_.end()) return;
  if (List* list = found->second) {
    for (auto& s : *list)
      if (s.id == id) s.removed = true;
  } else {
    for (auto& [key, s] : pending_)
      if (s.id == id) s.removed = true;
  }
  byId_.erase(found);
  needsCompact_ = true;
  if (!delivering_) Settle();
}

void QuestMessages::UnsubscribeAll(const Object* owner) {
  // Ids are gathered first because Unsubscribe may compact the lists at once, which would break
  // the loops above it.
  std::vector<int> ids;
  for (auto& [key, list] : lists_)
    for (auto& s : list)
      if (!s.removed && s.owner == owner) ids.push_back(s.id);
  for (auto& [key, s] : pending_)
    if (!s.removed && s.owner == owner) ids.push_back(s.id);
  for (int id : ids) Unsubscribe(id);
}

void QuestMessages::Deliver(const QuestMessage& m) {
  auto it = lists_.find(KeyView{m.message, m.parameter});
  if (it == lists_.end()) return;
  delivering_ = true;
  for (Subscription& s : it->second) {
    if (s.removed) continue;
    // The owner died without unsubscribing: drop the id now and leave the entry for Settle to
    // erase.
    if (s.life && !s.life->alive) {
      s.removed = true;
      byId_.erase(s.id);
      needsCompact_ = true;
      continue;
    }
    s.listener(m);
  }
  delivering_ = false;
}

void QuestMessages::Post(Object* sender, std::string_view message, std::string_view parameter,
                         std::span<const Value> values) {
  if (posting_) {
    // The texts and values are copied because the caller's views may be gone when the queue is
    // drained.
    queue_.push_back({sender, std::string(message), std::string(parameter),
                      std::vector<Value>(values.begin(), values.end())});
    return;
  }
  posting_ = true;
  Deliver(QuestMessage{sender, message, parameter, values});
  // Settling before the next queued post lets a listener added during this one hear it.
  Settle();
  while (!queue_.empty()) {
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    Deliver(QuestMessage{q.sender, q.message, q.parameter, q.values});
    Settle();
  }
  posting_ = false;
}

// Between deliveries: subscriptions made meanwhile join their lists, removed ones go.
void QuestMessages::Settle() {
  if (!pending_.empty()) {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [key, s] : pending)
      if (!s.removed) Add(std::move(key), std::move(s));
  }
  if (!needsCompact_) return;
  needsCompact_ = false;
  for (auto it = lists_.begin(); it != lists_.end();) {
    std::erase_if(it->second, [](const Subscription& s) { return s.removed; });
    if (it->second.empty())
      it = lists_.erase(it);
    else
      ++it;
  }
}

}  // namespace pt
