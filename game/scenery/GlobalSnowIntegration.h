#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Marks ground that carries snow.
class GlobalSnowIntegration : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<GlobalSnowIntegration>&) {}
};
