#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A test shot that removes itself a little over five seconds after it was fired.
class Projectile : public pt::Component {
 public:
  float timer = 0;
  static constexpr float kLife = 5;
  static void Reflect(pt::TypeBuilder<Projectile>& t) { t.Field("timer", &Projectile::timer); }
  void Start() override { timer = kLife; }
  void Update() override;
};
