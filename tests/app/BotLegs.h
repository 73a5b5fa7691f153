#pragma once
// The bot's legs, in the order a player meets them.
#include <vector>

#include "tests/app/BotPlay.h"

namespace pt::test::bot {

// A first launch: the mail, Mayor Mabel's errand done at the pond, the boat.
Leg FirstDay();
// The market's sled, a vegetable bought for it, a parked car rammed.
Leg MarketAndCars();
// The woods: the badger bitten, the boars' bites, the revival.
Leg Woods();
// The dog store (Shadow bought and chosen), the farm unlocked and played.
Leg StoreAndFarm();
// The puzzle: a picture opened, a piece moved, back to the menu.
Leg Puzzle();

const std::vector<Leg>& Legs();

}  // namespace pt::test::bot
