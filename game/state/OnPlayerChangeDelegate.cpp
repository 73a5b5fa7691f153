/*
 * Keeps subscribers in a vector in order of subscription, each with an id that is never handed out
 * twice in normal counting. Invoke drops those whose owner is gone, then calls the rest from a
 * copy.
 */
#include "game/state/OnPlayerChangeDelegate.h"

#include <algorithm>

#include "engine/core/Component.h"

int OnPlayerChangeDelegate::Subscribe(Callback callback) {
  int id = nextId_++;
  subscribers_.push_back({id, false, {}, std::move(callback)});
  return id;
}

int OnPlayerChangeDelegate::Subscribe(const pt::Component& owner, Callback callback) {
  int id = nextId_++;
  // The handle lets Live notice the owner's destruction; `owned` tells a lost owner from one never
  // given.
  subscribers_.push_back({id, true, pt::Handle<const pt::Object>(&owner), std::move(callback)});
  return id;
}

void OnPlayerChangeDelegate::Unsubscribe(int id) {
  // An id that is unknown or already removed changes nothing.
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

bool OnPlayerChangeDelegate::HasSubscribers() const {
  return Count() > 0;
}

size_t OnPlayerChangeDelegate::Count() const {
  return static_cast<size_t>(std::count_if(subscribers_.begin(), subscribers_.end(),
                                           [](const Subscriber& s) { return s.Live(); }));
}

void OnPlayerChangeDelegate::Invoke(int index) {
  std::erase_if(subscribers_, [](const Subscriber& s) { return !s.Live(); });
  // A copy: a subscriber may subscribe or unsubscribe while being told. Those added meanwhile
  // wait for the next change; those removed meanwhile are not told.
  auto subscribers = subscribers_;
  for (const Subscriber& s : subscribers) {
    // Checked before each call because an earlier callback may have changed the list: if the first
    // of three removes the second, only the third follows.
    bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                             [&s](const Subscriber& o) { return o.id == s.id; });
    if (still && s.Live() && s.callback) s.callback(index);
  }
}
