#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Plays a sound through the object's audio source when it strikes something, chosen by the
// other object's tag (the ball: "ring" clanks, "floor" bounces), louder for harder knocks.
// Touches slower than `minSpeed` stay silent, so a rolling ball does not rattle.
class ImpactSound : public pt::Component {
 public:
  std::vector<std::string> tags;
  std::vector<pt::AudioClipPtr> clips;  // one for each tag
  float minSpeed = 0.8f;                // m/s of the knock below which nothing is heard
  float fullSpeed = 6.0f;               // m/s of the knock that plays at full volume

  static void Reflect(pt::TypeBuilder<ImpactSound>& t);
  void OnCollisionEnter(const pt::Collision& collision) override;
};
