#pragma once
// Small motions that make the HUD feel alive. All run on the unscaled clock, so they also
// play over a paused game.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Pops its object in (a quick grow with a slight overshoot) each time it is shown: context
// buttons, the cards of pop-up panels.
class PopIn : public pt::Component {
 public:
  float seconds = 0.22f;
  float fromScale = 0.6f;

  static void Reflect(pt::TypeBuilder<PopIn>& t);
  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 1e9f;
};

// Slides a notice in from above while fading it in, holds it, then fades it out before it is
// hidden (level up, "+50Exp", "Harness the sled first!"). Needs a CanvasGroup on its object.
class TipSlide : public pt::Component {
 public:
  float slide = 36;  // UI units it comes down by
  float inSeconds = 0.28f;
  float holdSeconds = 1.55f;  // then fades out over outSeconds
  float outSeconds = 0.35f;

  static void Reflect(pt::TypeBuilder<TipSlide>& t);
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  pt::Vec2 home_{0};
  bool haveHome_ = false;
  float age_ = 0;
};

// Breathes its object's scale (the first-time "Free coins" offer).
class Pulse : public pt::Component {
 public:
  float amount = 0.08f;
  float perSecond = 1.4f;

  static void Reflect(pt::TypeBuilder<Pulse>& t);
  void Update() override;
  void OnDisable() override;

 private:
  float age_ = 0;
};
