#pragma once

#include "engine/core/Component.h"

// What the menus ask of the cross-promotion pop-up. The pop-up's controller derives from this
// and sets `main` when it is created; until a scene brings one, `main` reads null and the menus
// show no pop-up (the banner goes up at once).
class CrossPromoWindow : public pt::Component {
 public:
  static inline pt::Handle<CrossPromoWindow> main;

  // Whether the pop-up has its content ready to show now.
  virtual bool CrossPromoLoaded() = 0;
  // Shows the pop-up for the chosen app; the argument is passed through and not used.
  virtual void ShowPromoWindow(int hour) = 0;
  // Whether the pop-up is on screen.
  virtual bool IsPromoWindowShow() = 0;

  // Clears `main` if it still names this pop-up (a pop-up overriding OnDestroy calls this too).
  void OnDestroy() override {
    if (main.Raw() == this) main.Reset();
  }
};
