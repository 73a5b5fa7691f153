#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A pitching machine: `Pitch` launches a copy of the projectile template a metre ahead of the
// barrel with one step of force (0, 5000, 10000) in the ball's own frame, and plays the shot.
class ScenePitchingMachineAction : public pt::Component {
 public:
  static constexpr float kForward = 10000, kUp = 5000;

  std::string projectile;  // template path of the ball (needs a rigid body)
  pt::AudioClipPtr shootClip;

  static void Reflect(pt::TypeBuilder<ScenePitchingMachineAction>& t);

  void Pitch();
};
