#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

#include "game/player/PlayerHud.h"
#include "game/state/AudioManager.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(Player);

void Player::Reflect(pt::TypeBuilder<Player>& t) {
  t.Field("playerMove", &Player::playerMove)
      .Field("CurrentHealth", &Player::CurrentHealth)
      .Field("damageDelay", &Player::damageDelay)
      .Field("death", &Player::death)
      .Field("isTakingDamage", &Player::isTakingDamage)
      .Field("MaxLevel", &Player::MaxLevel)
      .Field("CurrentLevel", &Player::CurrentLevel)
      .Field("CurrentExp", &Player::CurrentExp)
      .Method("AddLevelExp", &Player::AddLevelExp)
      .Method("AddLevel", &Player::AddLevel)
      .Method("GetDamaged", &Player::GetDamaged)
      .Method("Revive", &Player::Revive)
      .Method("UpdateMainUI", &Player::UpdateMainUI);
}

void Player::Awake() {
  Instance = this;
  // Loaded at creation, before anything (a script, a quest, the HUD) can add experience: a
  // gain that arrives before the first update works from the saved values.
  LoadSavedProgress();
}

void Player::LoadSavedProgress() {
  CurrentHealth = PlayerPrefsKey::MaxHealth();
  CurrentLevel = PlayerPrefsKey::PlayerLevel();
  CurrentExp = PlayerPrefsKey::PlayerCurrentExp();
  // A value edited from outside the game that no gain could ever move past.
  if (!std::isfinite(CurrentExp) || CurrentExp < 0) {
    pt::Log::Error("Player: saved experience " + std::to_string(CurrentExp) +
                   " is not a valid amount; counting from 0");
    CurrentExp = 0;
  }
}

void Player::OnDestroy() {
  if (Instance.Raw() == this) Instance.Reset();
}

void Player::Start() {
  if (!playerMove) playerMove = GetComponent<PlayerMoveController>();
  UpdateMainUI();
}

void Player::UpdateMainUI() {
  PlayerHud* hud = PlayerHud::main.Get();
  if (!hud) return;
  hud->UpdateData("Level", static_cast<float>(CurrentLevel), static_cast<float>(MaxLevel));
  hud->UpdateData("LevelExp", PlayerPrefsKey::PlayerCurrentExp(),
                  static_cast<float>(PlayerPrefsKey::LevelExp(CurrentLevel)));
  ShowHealth();
}

void Player::ShowHealth() {
  if (PlayerHud* hud = PlayerHud::main.Get())
    hud->UpdateData("Health", static_cast<float>(CurrentHealth),
                    static_cast<float>(PlayerPrefsKey::MaxHealth()));
}

void Player::AddLevelExp(float value) {
  // At the top level experience is neither added, stored nor shown.
  if (CurrentLevel >= MaxLevel) return;
  if (!std::isfinite(value) || value < 0) {
    pt::Log::Error("Player.AddLevelExp: " + std::to_string(value) +
                   " is not an amount of experience; ignored");
    return;
  }
  // The level and the experience of a level-up are saved together or not at all.
  pt::PrefsStore::Transaction batch = PlayerPrefsKey::Batch();
  CurrentExp += std::min(value, kMaxExpGain);
  const float need = PlayerPrefsKey::MaxExp();
  if (CurrentExp >= need) {
    CurrentExp -= need;
    AddLevel();
    // Tests the surplus against the next level's need, so a big gain climbs several levels.
    AddLevelExp(0);
  }
  PlayerPrefsKey::PlayerCurrentExp(CurrentExp);
  if (PlayerHud* hud = PlayerHud::main.Get())
    hud->UpdateData("LevelExp", CurrentExp, PlayerPrefsKey::MaxExp());
}

void Player::AddLevel() {
  CurrentLevel = std::clamp(CurrentLevel + 1, 1, MaxLevel);
  PlayerPrefsKey::PlayerLevel(CurrentLevel);
  CurrentHealth = PlayerPrefsKey::MaxHealth();
  UpdateMainUI();
  if (AudioManager::main) AudioManager::main->PlaySound(std::string("LevelUp"));
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->ShowLevelUpTips();
}

void Player::GetDamaged(float amount) {
  if (death || isTakingDamage) return;
  if (std::isnan(amount)) {
    pt::Log::Error("Player.GetDamaged: the amount is not a number; the hit is ignored");
    return;
  }
  if (playerMove) playerMove->GetDamage();
  // Truncated towards zero; a negative amount does no damage, a huge one is simply fatal.
  CurrentHealth -= static_cast<int>(std::clamp(amount, 0.0f, kMaxDamage));
  ShowHealth();
  if (CurrentHealth > 0) {
    StartCoroutine(TakingDamage());
    return;
  }
  death = true;
  if (playerMove) playerMove->Death();
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->PlayerDeath();
}

pt::Routine Player::TakingDamage() {
  isTakingDamage = true;
  co_await pt::WaitForSeconds(damageDelay);
  isTakingDamage = false;
}

void Player::Revive() {
  death = false;
  // From what the fatal hit left, which may be 0 or below: no full heal.
  CurrentHealth = static_cast<int>(std::min<int64_t>(int64_t{CurrentHealth} + 50, INT32_MAX));
  ShowHealth();
  if (playerMove) playerMove->Revive();
}
