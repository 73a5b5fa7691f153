#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Marks the road pieces that traffic may use.
class TrafficData : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<TrafficData>&) {}
};
