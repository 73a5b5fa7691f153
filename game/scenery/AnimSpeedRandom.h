#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Plays its object's animator at a random speed, so copies of one prop or animal move out of
// step with each other.
class AnimSpeedRandom : public pt::Component {
 public:
  float speed = 1;
  float minSpeed = 1;
  float maxSpeed = 1;
  pt::Handle<pt::Animator> myanim;

  static void Reflect(pt::TypeBuilder<AnimSpeedRandom>& t);
  void Start() override;
};
