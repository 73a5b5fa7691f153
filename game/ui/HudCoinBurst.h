#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Coins that burst out of the middle of the screen and fly to the coin counter, for a reward.
// Put it on a screen-filling object of the HUD; `target` is the counter's coin icon, which
// gives a little bounce as each coin lands. Animated on the unscaled clock.
class HudCoinBurst : public pt::Component {
 public:
  pt::Handle<pt::RectTransform> target;
  int coins = 10;
  float burstSeconds = 0.35f;  // flying apart
  float flySeconds = 0.6f;     // then to the counter, one after another
  float coinSize = 44;
  pt::Event<> onLanded;  // each coin reaching the counter

  static void Reflect(pt::TypeBuilder<HudCoinBurst>& t);
  void Update() override;
  void OnDisable() override;

  // Starts a burst (activating the object); a burst still flying goes on with it.
  void Play();
  bool IsPlaying() const { return !flights_.empty(); }

 private:
  struct Flight {
    pt::Handle<pt::RectTransform> coin;
    pt::Vec2 from, spread;
    float age = 0, delay = 0;
  };
  pt::RectTransform* Coin();
  pt::Vec2 TargetPoint() const;

  std::vector<Flight> flights_;
  std::vector<pt::Handle<pt::RectTransform>> idle_;
  float bounce_ = 0;
  uint32_t seed_ = 17;
};
