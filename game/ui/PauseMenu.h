#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class ExploreUI;

// The HUD's pause panel. Opening it stops game time and lets the HUD show its pause advert;
// resuming, restarting and leaving for the menu set time scale 1 first (the loading screen
// runs on scaled time). Losing the focus opens it, so a phone call never leaves the dog
// running.
class PauseMenu : public pt::Component {
 public:
  pt::Handle<ExploreUI> hud;
  pt::Handle<pt::GameObject> panel;

  static void Reflect(pt::TypeBuilder<PauseMenu>& t);
  void OnApplicationFocus(bool focused) override;

  void Open();
  void Resume();
  void RestartLevel();
  void Menu();
  bool IsOpen() const;
};
