/*
 * Builds the legs once, on first use, and hands every caller that same list.
 */
#include "tests/app/BotLegs.h"

namespace pt::test::bot {

const std::vector<Leg>& Legs() {
  static const std::vector<Leg> legs = {FirstDay(), MarketAndCars(), Woods(), StoreAndFarm(),
                                        Puzzle()};
  return legs;
}

}  // namespace pt::test::bot
