/*
 * Pays a reward's coins, and its experience too when a player exists.
 */
#include "game/player/PlayerHud.h"

#include "game/player/Player.h"

void PlayerHud::ShowCoinParticle(int coins, int experience, const std::string& /*tips*/) {
  AddCoins(coins);
  if (Player* player = Player::Instance.Get()) player->AddLevelExp(static_cast<float>(experience));
}
