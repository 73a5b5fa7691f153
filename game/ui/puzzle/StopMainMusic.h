#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The puzzle scenes play their own music: the game's music stops when one opens (stopped, not
// muted, so the main menu starts its tune again).
class StopMainMusic : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<StopMainMusic>&) {}
  void Start() override;
};
