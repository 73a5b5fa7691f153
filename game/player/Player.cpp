#include "game/player/Player.h"

#include <algorithm>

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
}

void Player::OnDestroy() {
  if (Instance.Raw() == this) Instance.Reset();
}

void Player::Start() {
  if (!playerMove) playerMove = GetComponent<PlayerMoveController>();
  CurrentHealth = PlayerPrefsKey::MaxHealth();
  CurrentLevel = PlayerPrefsKey::PlayerLevel();
  CurrentExp = PlayerPrefsKey::PlayerCurrentExp();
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
  CurrentExp += value;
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
  if (playerMove) playerMove->GetDamage();
  CurrentHealth -= static_cast<int>(amount);  // truncated towards zero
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
  CurrentHealth += 50;
  ShowHealth();
  if (playerMove) playerMove->Revive();
}
