#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

// The coins of a reward: every child fans out and rises from the burst's centre spinning about
// the vertical, shrinks away at the end, and the burst removes itself after `life` seconds.
class CoinBurst : public pt::Component {
 public:
  float life = 2.0f;      // seconds
  float rise = 1.6f;      // metres the coins climb
  float spread = 0.7f;    // metres they fan out
  float spinSpeed = 540;  // degrees a second

  static void Reflect(pt::TypeBuilder<CoinBurst>& t);

  void Start() override;
  void Update() override;

 private:
  struct Coin {
    pt::Handle<pt::Transform> transform;
    pt::Vec3 home, out, scale;
  };
  std::vector<Coin> coins_;
  double startTime_ = 0;
};
