#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A one-shot effect that removes itself: with `isDestory`, its object is destroyed
// `life_time` seconds after it starts.
class ParticleDestory : public pt::Component {
 public:
  bool isDestory = false;
  float life_time = 0;  // seconds

  static void Reflect(pt::TypeBuilder<ParticleDestory>& t);

  void Start() override;
};
