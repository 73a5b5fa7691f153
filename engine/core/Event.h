#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Value.h"

namespace pt {

// One entry of an event stored in scene data: call `method` of the `component` on `target`,
// with `arg` when given, or else with the event's own argument when it has one.
struct EventBinding {
  Handle<GameObject> target;
  std::string component;
  std::string method;
  Value arg;
  bool hasArg = false;
};

namespace detail {
void CallBinding(const EventBinding& binding, const Value& dynamicArg);
}

// An event field: entries from scene data plus listeners added in code. Invoking calls the
// data entries first, then the listeners, in the order they were added.
template <class... A>
class Event {
  static_assert(sizeof...(A) <= 1, "events carry at most one argument");

 public:
  using Listener = std::function<void(A...)>;

  int AddListener(Listener listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  // Removes the listeners added in code; the entries from data stay, as players of scene
  // tools expect.
  void RemoveAllListeners() { listeners_.clear(); }

  void Invoke(A... args) {
    Value dynamicArg = ToValue(args...);
    // Copies: a listener may add or remove listeners while the event runs.
    auto bindings = bindings_;
    for (const auto& b : bindings) detail::CallBinding(b, dynamicArg);
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) l(args...);
  }

  std::vector<EventBinding>& Bindings() { return bindings_; }
  const std::vector<EventBinding>& Bindings() const { return bindings_; }
  size_t ListenerCount() const { return listeners_.size(); }

 private:
  static Value ToValue() { return {}; }
  template <class V>
  static Value ToValue(const V& v) {
    if constexpr (std::is_constructible_v<Value, V>)
      return Value(v);
    else
      return {};
  }
  std::vector<EventBinding> bindings_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

namespace detail {
bool ReadEventBindings(const Json& j, std::vector<EventBinding>& out, LoadContext& ctx,
                       std::string& err);
Json WriteEventBindings(const std::vector<EventBinding>& bindings, DumpContext& ctx);
}  // namespace detail

// Data form: [{"target": {"ref": "id"}, "component": "Type", "method": "Name", "arg": 3}, ...]
template <class... A>
struct FieldTraits<Event<A...>> {
  static bool Read(const Json& j, Event<A...>& out, LoadContext& ctx, std::string& err) {
    return detail::ReadEventBindings(j, out.Bindings(), ctx, err);
  }
  static Json Write(const Event<A...>& e, DumpContext& ctx) {
    return detail::WriteEventBindings(e.Bindings(), ctx);
  }
};

}  // namespace pt
