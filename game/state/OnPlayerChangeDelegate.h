#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace pt {
class Component;
}

// A multicast callback told the index of the newly selected dog. Subscribers are called in the
// order they subscribed. A subscriber may pass its component: once that component is destroyed
// its callback is skipped, so a forgotten unsubscribe never calls into a dead object.
class OnPlayerChangeDelegate {
 public:
  using Callback = std::function<void(int index)>;

  // Returns an id for Unsubscribe.
  int Subscribe(Callback callback);
  int Subscribe(const pt::Component& owner, Callback callback);
  void Unsubscribe(int id);
  void Clear() { subscribers_.clear(); }

  // Subscribers whose owner (if any) is still alive.
  bool HasSubscribers() const;
  size_t Count() const;

  void Invoke(int index);

 private:
  struct Subscriber {
    int id;
    bool owned;
    pt::Handle<const pt::Object> owner;
    Callback callback;
    bool Live() const { return !owned || owner; }
  };
  std::vector<Subscriber> subscribers_;
  int nextId_ = 1;
};
