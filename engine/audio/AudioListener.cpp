/*
 * Keeps a listener registered with the audio system while it is enabled, and unregisters it on
 * disable or destruction.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace pt {

AudioListener::~AudioListener() {
  if (system_) system_->Unregister(*this);
}

void AudioListener::OnEnable() {
  system_ = &GetEngine().GetService<AudioSystem>();
  system_->Register(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Unregister(*this);
  // Null tells the destructor that nothing is left to unregister.
  system_ = nullptr;
}

PT_REGISTER_COMPONENT(AudioListener);

}  // namespace pt
