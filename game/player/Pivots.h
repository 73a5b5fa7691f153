#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

// A marker in the dog's body from which the terrain alignment casts its ground ray. The role
// comes from the object's name: one containing "HIP" is the hip marker, "CHEST" the chest one.
class Pivots : public pt::Component {
 public:
  float multiplier = 1.0f;  // ray length in units of the dog's height scale

  static void Reflect(pt::TypeBuilder<Pivots>& t);

  pt::Vec3 GetPivot() const { return GetTransform().Position(); }
  float Y() const { return GetPivot().y; }
};
