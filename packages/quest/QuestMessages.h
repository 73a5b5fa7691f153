#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace pt {

// One posted message as a listener sees it. Only valid during the call.
struct QuestMessage {
  Object* sender = nullptr;
  std::string_view message;
  std::string_view parameter;
  std::span<const Value> values;

  bool FirstIsInt() const { return !values.empty() && std::holds_alternative<int>(values[0].data); }
  bool FirstIsText() const {
    return !values.empty() && std::holds_alternative<std::string>(values[0].data);
  }
  int FirstInt(int fallback) const {
    return FirstIsInt() ? std::get<int>(values[0].data) : fallback;
  }
  std::string FirstText(const std::string& fallback) const {
    return FirstIsText() ? std::get<std::string>(values[0].data) : fallback;
  }
};

// The quests' message system: listeners subscribe to a (message, parameter) pair and posts
// reach the listeners of exactly that pair, in subscription order.
//
// A post made while a delivery is running waits in a queue until that delivery ends, so a
// listener never sees a second message before every listener has seen the first. A listener
// unsubscribed during a delivery, or whose owner is destroyed, is skipped from then on; one
// subscribed during a delivery first hears the next post. One system per engine.
class QuestMessages : public Service {
 public:
  using Listener = std::function<void(const QuestMessage&)>;

  explicit QuestMessages(Engine& engine);
  static QuestMessages& Of(Engine& engine) { return engine.GetService<QuestMessages>(); }

  // `owner` (may be null) ends the subscription when it is destroyed. Returns the id to
  // unsubscribe with.
  int Subscribe(const Object* owner, std::string_view message, std::string_view parameter,
                Listener listener);
  void Unsubscribe(int id);
  // Every subscription of `owner`.
  void UnsubscribeAll(const Object* owner);

  void Post(Object* sender, std::string_view message, std::string_view parameter,
            std::span<const Value> values = {});
  // One value; a none value posts no values at all.
  void Post(Object* sender, std::string_view message, std::string_view parameter,
            const Value& value) {
    Post(sender, message, parameter, std::span<const Value>(&value, value.IsNone() ? 0 : 1));
  }

  size_t SubscriptionCount() const { return byId_.size(); }

 private:
  struct Subscription {
    int id;
    const Object* owner;
    std::shared_ptr<LifeToken> life;  // null: no owner, lives until unsubscribed
    Listener listener;
    bool removed = false;
  };
  struct Key {
    std::string message, parameter;
  };
  struct KeyView {
    std::string_view message, parameter;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.message, k.parameter}); }
  };
  struct KeyEq {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.message, k.parameter}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a).message == View(b).message && View(a).parameter == View(b).parameter;
    }
  };
  using List = std::vector<Subscription>;
  struct Queued {
    Object* sender;
    std::string message, parameter;
    std::vector<Value> values;
  };

  void Add(Key key, Subscription s);
  void Deliver(const QuestMessage& m);
  void Settle();

  std::unordered_map<Key, List, KeyHash, KeyEq> lists_;
  std::unordered_map<int, List*> byId_;  // null while the subscription is pending
  // Made during a delivery: added when it ends, so no list grows while it is walked.
  std::vector<std::pair<Key, Subscription>> pending_;
  std::deque<Queued> queue_;
  bool posting_ = false;
  bool delivering_ = false;
  bool needsCompact_ = false;
  int nextId_ = 1;
};

}  // namespace pt
