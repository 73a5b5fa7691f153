/*
 * Shows and hides a panel by switching its own game object, with both actions registered by name.
 */
#include "game/ui/HudPanel.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(HudPanel);

void HudPanel::Reflect(pt::TypeBuilder<HudPanel>& t) {
  t.Method("Open", &HudPanel::Open).Method("Close", &HudPanel::Close);
}

void HudPanel::Open() {
  GetGameObject().SetActive(true);
}
void HudPanel::Close() {
  GetGameObject().SetActive(false);
}
