/*
 * Logs the name passed in when a basket is clicked; the basket list is registered here but not
 * read.
 */
#include "game/world/VegShopControl.h"

#include "engine/core/Log.h"

PT_REGISTER_COMPONENT(VegShopControl);

void VegShopControl::Reflect(pt::TypeBuilder<VegShopControl>& t) {
  t.Field("Vegetables", &VegShopControl::Vegetables)
      .Method("VegetableBasketClicked", &VegShopControl::VegetableBasketClicked);
}

void VegShopControl::VegetableBasketClicked(const std::string& _name) {
  pt::Log::Info("click vegetable name = " + _name);
}
