#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

// Gives its renderer's material a random bright colour at the first update (hue anywhere, full
// saturation, value from 0.5 to 1): balloons, pennants and the like.
class ColorRandom : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<ColorRandom>&) {}
  void Start() override;
  // The colour of hue h, saturation s and value v (each 0..1), opaque.
  static pt::Vec4 FromHsv(float h, float s, float v);
};
