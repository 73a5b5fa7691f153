#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

// Sways a UI element gently about the place the layout gave it (a wagging tail, a pup that
// bounces while the game loads): offset = amplitude x sin(2 pi (time / period + phase)).
class UIBob : public pt::Component {
 public:
  pt::Vec2 amplitude{0, 6};  // UI units
  float period = 1.0f;       // seconds for one sway
  float phase = 0;           // 0..1, to set neighbours out of step

  static void Reflect(pt::TypeBuilder<UIBob>& t);

  void Start() override;
  void Update() override;

 private:
  pt::Vec2 home_{0};
  double startTime_ = 0;
};
