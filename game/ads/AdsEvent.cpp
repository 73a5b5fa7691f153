/*
 * Keeps subscribers in a plain list in order of arrival and skips those whose target has died;
 * dead entries stay in the list until the next Invoke sweeps them out.
 */
#include "game/ads/AdsEvent.h"

#include <algorithm>

bool AdsEvent::Contains(const AdsEventHandler& handler) const {
  return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

AdsEvent& AdsEvent::operator+=(const AdsEventHandler& handler) {
  if (handler.Alive() && !Contains(handler)) handlers_.push_back(handler);
  return *this;
}

AdsEvent& AdsEvent::operator-=(const AdsEventHandler& handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it != handlers_.end()) handlers_.erase(it);
  return *this;
}

void AdsEvent::Invoke() {
  std::erase_if(handlers_, [](const AdsEventHandler& h) { return !h.Alive(); });
  // Handlers may change `handlers_` while running, which would break a loop over it. The copy
  // fixes who can be called, and the Contains check drops those removed meanwhile.
  std::vector<AdsEventHandler> snapshot = handlers_;
  for (const AdsEventHandler& h : snapshot)
    if (h.Alive() && Contains(h)) h();
}

bool AdsEvent::HasSubscribers() const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [](const AdsEventHandler& h) { return h.Alive(); });
}

size_t AdsEvent::Count() const {
  return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                           [](const AdsEventHandler& h) { return h.Alive(); }));
}
