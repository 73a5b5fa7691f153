/*
 * Start hands the area's clip to the HUD for a later start, and also plays it through the audio
 * manager in case the HUD has already started another loop.
 */
#include "game/ui/AreaMusic.h"

#include "engine/audio/AudioSource.h"
#include "game/state/AudioManager.h"
#include "game/ui/ExploreUI.h"

PT_REGISTER_COMPONENT(AreaMusic);

void AreaMusic::Reflect(pt::TypeBuilder<AreaMusic>& t) {
  t.Field("clip", &AreaMusic::clip);
}

void AreaMusic::Start() {
  if (!clip) return;
  // A HUD that starts after this plays the area's loop itself.
  if (ExploreUI* hud = ExploreUI::main.Get()) hud->backgroundClip = clip;
  AudioManager* audio = AudioManager::main.Get();
  if (!audio) return;
  const pt::AudioSource* source = audio->backgroundSource.Get();
  // Compared by name, so a loop that is already set on the source gets no second play call.
  const bool playing = source && source->clip && source->clip->Name() == clip->Name();
  if (!playing) audio->PlayBackGroundMusic(clip);
}
