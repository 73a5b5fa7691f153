#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A pop-up panel of the HUD (a dim backdrop and a card): its buttons close it or open another.
class HudPanel : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<HudPanel>& t);
  void Open();
  void Close();
};
