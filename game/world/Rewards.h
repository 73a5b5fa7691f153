#pragma once

class PlayerHud;

// Where the world's rewards go: coins to the HUD (which stores and shows them) or, in a scene
// without one, straight to the stored balance; experience to the scene's player, when there is
// one.
namespace Rewards {

inline constexpr const char* kCoinBurst = "CoinBurst";

// Through `hud` when given, else PlayerHud::main, else the store.
void AddCoins(int coins, PlayerHud* hud = nullptr);
void AddExperience(float experience);

}  // namespace Rewards
