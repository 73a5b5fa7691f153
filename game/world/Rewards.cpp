/*
 * Looks up the HUD and the player again on each call instead of keeping them, and drops experience
 * that arrives while there is no player.
 */
#include "game/world/Rewards.h"

#include "game/player/Player.h"
#include "game/player/PlayerHud.h"
#include "game/state/PlayerPrefsKey.h"

namespace Rewards {

void AddCoins(int coins, PlayerHud* hud) {
  if (!hud) hud = PlayerHud::main.Get();
  if (hud)
    hud->AddCoins(coins);
  else
    PlayerPrefsKey::AddGameCoins(coins);
}

void AddExperience(float experience) {
  if (Player* player = Player::Instance.Get()) player->AddLevelExp(experience);
}

}  // namespace Rewards
