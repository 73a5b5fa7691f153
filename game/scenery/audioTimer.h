#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Plays a sound `StartTime` seconds after being enabled (a neighbour's dog barking a while
// after the dog arrives). Disabled before then, it never plays; enabled again, it waits anew.
class audioTimer : public pt::Component {
 public:
  pt::Handle<pt::AudioSource> AudioFile;
  float StartTime = 0;

  static void Reflect(pt::TypeBuilder<audioTimer>& t);
  void OnEnable() override;
  void OnDisable() override;
  void DelayPlay();
};
