#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The stall: its baskets, and the log line of a tapped one.
class VegShopControl : public pt::Component {
 public:
  std::vector<pt::Handle<pt::GameObject>> Vegetables;

  static void Reflect(pt::TypeBuilder<VegShopControl>& t);

  void VegetableBasketClicked(const std::string& _name);
};
