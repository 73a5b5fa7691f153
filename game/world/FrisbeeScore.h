#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

// The frisbee lawn's panel: how far each throw of this visit went (along the ground, from
// where it was let go to where it came down), "6.8 m", and the best of the visit.
class FrisbeeScore : public pt::Component {
 public:
  int throws = 0;
  float lastDistance = 0;  // metres
  float bestDistance = 0;
  pt::Handle<pt::Text> DistanceText;
  pt::Handle<pt::Text> BestText;

  static void Reflect(pt::TypeBuilder<FrisbeeScore>& t);
  // "6.8 m": metres to one decimal.
  static std::string Metres(float metres);

  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  bool flying_ = false;
};
