/*
 * Draws one playback speed at start and hands it to the animator on the same object.
 */
#include "game/scenery/AnimSpeedRandom.h"

#include "engine/core/Engine.h"

PT_REGISTER_COMPONENT(AnimSpeedRandom);

void AnimSpeedRandom::Reflect(pt::TypeBuilder<AnimSpeedRandom>& t) {
  t.Field("speed", &AnimSpeedRandom::speed)
      .Field("minSpeed", &AnimSpeedRandom::minSpeed)
      .Field("maxSpeed", &AnimSpeedRandom::maxSpeed)
      .Field("myanim", &AnimSpeedRandom::myanim);
}

void AnimSpeedRandom::Start() {
  myanim = GetComponent<pt::Animator>();
  // The draw replaces whatever `speed` the template set; with both bounds left at 1 the animator
  // plays at 1.
  speed = GetEngine().GetRandom().Range(minSpeed, maxSpeed);
  if (pt::Animator* a = myanim.Get()) a->speed = speed;
}
