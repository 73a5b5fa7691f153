#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Spins its object about its own depth (z) axis by `speed` degrees every frame: fans, wheels.
class Rotatefan : public pt::Component {
 public:
  float speed = 5;
  static void Reflect(pt::TypeBuilder<Rotatefan>& t) { t.Field("speed", &Rotatefan::speed); }
  void Update() override;
};
