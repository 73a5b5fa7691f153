#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/CoinVideoScreen.h"

// The dog store: an entry per dog (PlayerStoreItem) with its price, lock, buy and choose
// buttons, and the model of the chosen dog. Entries reach the store through `main`. The dog
// states are the main menu's, so both always agree.
class PlayerStore : public CoinVideoScreen {
 public:
  static constexpr const char* kRewardKey = "PlayerStoreRewardCoin";
  static inline pt::Handle<PlayerStore> main;

  std::vector<pt::Handle<pt::GameObject>> dogs;  // one model per dog index
  pt::AudioClipPtr dogChip, buttonChip;
  pt::Handle<pt::AudioSource> AudioSet;

  PlayerStore() : CoinVideoScreen(kRewardKey) {}
  static void Reflect(pt::TypeBuilder<PlayerStore>& t);
  void Awake() override;
  void OnDestroy() override;

  // Shows the model of `_dogId` alone.
  void SelectDogs(int _dogId);
  void ShowVideo();
  void Back();
};
