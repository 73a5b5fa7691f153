/*
 * Stops the shared background source once at Start, provided both the manager and its source
 * exist.
 */
#include "game/ui/puzzle/StopMainMusic.h"

#include "engine/audio/AudioSource.h"
#include "game/state/AudioManager.h"

PT_REGISTER_COMPONENT(StopMainMusic);

void StopMainMusic::Start() {
  if (AudioManager::main && AudioManager::main->backgroundSource)
    AudioManager::main->backgroundSource->Stop();
}
