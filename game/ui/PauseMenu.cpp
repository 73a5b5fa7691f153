/*
 * Stops and restarts game time around the pause panel and passes the player's choice on to the
 * HUD. The panel's active state is the only record of being paused.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ui/ExploreUI.h"

PT_REGISTER_COMPONENT(PauseMenu);

void PauseMenu::Reflect(pt::TypeBuilder<PauseMenu>& t) {
  t.Field("hud", &PauseMenu::hud)
      .Field("panel", &PauseMenu::panel)
      .Method("Open", &PauseMenu::Open)
      .Method("Resume", &PauseMenu::Resume)
      .Method("RestartLevel", &PauseMenu::RestartLevel)
      .Method("Menu", &PauseMenu::Menu);
}

bool PauseMenu::IsOpen() const {
  return panel && panel->ActiveSelf();
}

void PauseMenu::Open() {
  // Keeps a repeated call from asking the HUD for the pause advert again.
  if (IsOpen()) return;
  GetEngine().GetTime().SetTimeScale(0);
  if (panel) panel->SetActive(true);
  if (hud) hud->ShowPauseAds();
}

void PauseMenu::Resume() {
  GetEngine().GetTime().SetTimeScale(1);
  if (panel) panel->SetActive(false);
  if (hud) hud->HideBannerAds();
}

void PauseMenu::RestartLevel() {
  GetEngine().GetTime().SetTimeScale(1);
  if (hud) hud->Restart();
}

void PauseMenu::Menu() {
  GetEngine().GetTime().SetTimeScale(1);
  if (hud) hud->BackGameScene();
}

// Regaining the focus does nothing, so the game stays paused until the player resumes. A time
// scale of 0 also stops a second loss of focus here.
void PauseMenu::OnApplicationFocus(bool focused) {
  // Only over a game in play: not while another panel (revive, video) already holds it.
  if (!focused && GetEngine().GetTime().TimeScale() > 0) Open();
}
