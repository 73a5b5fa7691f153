/*
 * Hooks a listener to the button in Start and takes it off again in OnDestroy, with listener_
 * carrying the id between them.
 */
#include "game/state/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/state/AudioManager.h"

PT_REGISTER_COMPONENT(ButtonSound);

void ButtonSound::Reflect(pt::TypeBuilder<ButtonSound>&) {}

void ButtonSound::Start() {
  pt::Button* button = GetComponent<pt::Button>();
  if (!button) {
    pt::Log::Warning("ButtonSound on '" + GetGameObject().Path() + "': no button to click");
    return;
  }
  // The manager is looked up at each click, so one that appears after Start is still used.
  listener_ = button->onClick.AddListener([] {
    if (AudioManager::main) AudioManager::main->PlayButtonSound();
  });
}

void ButtonSound::OnDestroy() {
  // Zero means Start found no button.
  if (listener_ == 0) return;
  if (pt::Button* button = GetComponent<pt::Button>()) button->onClick.RemoveListener(listener_);
}
