#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/player/PlayerMoveController.h"

// The dog's level, experience and health during a scene. Level and experience are stored at
// every change; health starts full in every scene. Every change is shown on the HUD when the
// scene has one.
class Player : public pt::Component {
 public:
  // The scene's player; reads null once that component is gone.
  static inline pt::Handle<Player> Instance;

  pt::Handle<PlayerMoveController> playerMove;
  int CurrentHealth = 0;
  float damageDelay = 0.5f;  // seconds of invulnerability after each hit
  bool death = false;
  bool isTakingDamage = false;
  int MaxLevel = 50;
  int CurrentLevel = 1;
  float CurrentExp = 0.0f;  // experience inside the current level

  // The most one hit can take and one gain can give: far beyond any health or level need, and
  // small enough that health and experience stay exact whole numbers and floats.
  static constexpr float kMaxDamage = 1.0e6f;
  static constexpr float kMaxExpGain = 1.0e7f;

  static void Reflect(pt::TypeBuilder<Player>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddLevelExp(float value);
  void AddLevel();
  void GetDamaged(float amount);
  void Revive();
  void UpdateMainUI();

 private:
  pt::Routine TakingDamage();
  void ShowHealth();
  void LoadSavedProgress();
};
