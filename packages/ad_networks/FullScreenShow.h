#pragma once
#include <functional>
#include <string>

namespace pt::ads {

// One full-screen advert on the overlay, as a network describes it. Times are seconds of
// unscaled time from the moment it appears.
struct FullScreenShow {
  enum class Kind {
    Interstitial,  // "Close" after `length`
    Rewarded,      // "Close" throughout; the reward is earned at `length`
    Skippable,     // "Skip" from `skipAfter` until `length`, then "Close"
  };
  Kind kind = Kind::Interstitial;
  std::string network;  // "primary" or "video"
  std::string name;     // the ad unit id or placement
  std::string title;    // what the advert says it is ("Rewarded video")
  double length = 0;
  double skipAfter = 0;

  std::function<void()> onStart;   // the advert is up
  std::function<void()> onEarned;  // a rewarded advert reached its end
  std::function<void()> onClick;   // "Learn more"
  // The advert went; `finished` is true when it was watched to its end (an interstitial is
  // always finished).
  std::function<void(bool finished)> onClose;

  // Filled in by the service.
  double startedAt = -1;  // -1 until it is up
  bool earned = false;
};

}  // namespace pt::ads
