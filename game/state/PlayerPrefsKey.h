#pragma once
#include <array>
#include <string>

#include "engine/core/Application.h"
#include "game/state/OnPlayerChangeDelegate.h"

#include "engine/store/PrefsStore.h"

// The game's shared state. Run-time fields live for the whole process and start over at the
// next launch; the accessors read and write the preferences store at once (nothing is cached,
// every read goes to the store). Only static members; main thread only. docs/saved-game.md lists
// every key the game keeps in the store.
class PlayerPrefsKey {
 public:
  PlayerPrefsKey() = delete;

  // --- Keys ----------------------------------------------------------------------------------
  static constexpr const char* kMusicValue = "MusicValue";
  static constexpr const char* kSoundValue = "SoundValue";
  static constexpr const char* kGameCoins = "GameCoins";
  static constexpr const char* kCurrentDog = "CurrentDog";
  static constexpr const char* kStateDog = "StateDog_";
  static constexpr const char* kOutDoorLock = "OutDoorLock";
  static constexpr const char* kFirstLoadMore = "FirstLoadMore";
  static constexpr const char* kPlayerLevel = "PlayerLevel";
  static constexpr const char* kPlayerCurrentExp = "PlayerCurrentExp";
  static constexpr const char* kPuzzleMusicVolume = "PuzzleMusicVolume";
  static constexpr const char* kPuzzleSoundVolume = "PuzzleSoundVolume";
  static constexpr const char* kPuzzleTextureName = "PuzzleTextureName";
  static constexpr const char* kAdsFullIndex = "AdsFullIndex";
  static constexpr const char* kUpdateAdsMoreTime1 = "UpdateAdsMoreTime1";
  static constexpr const char* kFirstShowCross = "FirstShowCross";
  static constexpr const char* kAdsLastShowed = "AdsLastShowed";
  static constexpr const char* kUpdateAdsFullDay = "UpdateAdsFullDay";

  // "StateDog_3": unlock state of a dog (0 locked, 1 owned, 2 owned and selected).
  static std::string StateDogKey(int dogIndex);
  // "OutDoorLock2": 1 when that play area is unlocked.
  static std::string OutDoorLockKey(int areaIndex);
  // "Town" + "index_" + "4": saved state of one quest of a scene's quest list.
  static std::string QuestKey(const std::string& sceneName, int questIndex);

  static constexpr int kStartCoins = 200;
  static constexpr int kMaxLevel = 50;
  // Game time after the cross-promotion pop-up closes during which taps count as over the UI.
  static constexpr float kCloseGuardSeconds = 0.5f;

  // --- Run-time fields -------------------------------------------------------------------------
  // The scene the loading screen loads next.
  static inline std::string _sceneToLoad = "GameScene";
  // The scene the dog left through a portal, so a door can lead back to it.
  static inline std::string _previousScene;
  // The screen's safe area (x-min, y-min, width, height) in pixels.
  static inline pt::Rect SafeArea{0, 0, 0, 0};
  static inline bool IsShowAdsBefore = false;
  static inline bool isShowFullAds = false;
  static inline bool isFirstShowRewardAds = true;
  // Game time at which the cross-promotion pop-up last closed.
  static inline float MoreCloseTime = 0;
  static inline OnPlayerChangeDelegate onPlayerChangeDelegate;

  // Experience that completes each level: entry i finishes level i + 1.
  static constexpr std::array<int, kMaxLevel> PlayerLevelExp = {
      80,   160,   300,   550,   750,   900,   1200,  1500,  1700,  2000,  //
      2200, 2500,  2700,  3000,  3200,  3500,  3750,  4000,  4200,  4450,  //
      4700, 5000,  5300,  5500,  5800,  6000,  6250,  6500,  6750,  7000,  //
      7300, 7500,  7800,  8100,  8300,  8600,  8800,  9000,  9300,  9500,  //
      9700, 10000, 10200, 10500, 10700, 11000, 11300, 11500, 11800, 12200};

  // --- Accessors over the store ----------------------------------------------------------------
  static float MusicValue();
  static void MusicValue(float value);
  static float SoundValue();
  static void SoundValue(float value);

  static int GetGameCoins();
  // Adds `Coins` (negative to spend) to the stored balance. The sum is kept within 0 and the
  // largest int, so neither a big spend nor a big reward can wrap around.
  static void AddGameCoins(int Coins);

  // Stores the selected dog, then tells the subscribers.
  static void PlayerChange(int _id);

  // --- Changes of several keys, each one commit ------------------------------------------------
  // Groups the writes made while it lives into one commit, so a crash or a kill keeps all of
  // them or none (a level-up's level and experience, a purchase's coins and unlock state).
  static pt::PrefsStore::Transaction Batch();
  // Spends `price` coins and writes `key` = `value` in one commit; false, with nothing
  // written, when the balance is below the price (or the price is negative).
  static bool BuyWithCoins(int price, const std::string& key, int value);
  // Buying a dog (its state becomes 1, owned) or a play area (its lock key becomes 1).
  static bool BuyDog(int dogIndex, int price);
  static bool BuyArea(int areaIndex, int price);
  // Selecting an owned dog: the previously selected one goes back to 1, the new one becomes 2
  // and "CurrentDog" names it, in one commit; then the subscribers are told.
  static void SelectDog(int dogIndex);

  static int PlayerLevel();
  static void PlayerLevel(int value);
  static float PlayerCurrentExp();
  static void PlayerCurrentExp(float value);

  // Experience that completes the current level.
  static float MaxExp();
  // Experience that completes `level`; a level outside 1..50 reads as the nearest of them
  // (the stored value itself is left alone).
  static int LevelExp(int level);
  // 15 x level + 85 (100 at level 1, 835 at level 50), never stored.
  static int MaxHealth();

  // The pointer or a touch is over the UI, or the cross-promotion pop-up closed less than half a
  // second of game time ago.
  static bool IsMouseOveCanvas();

  // The preferences store of the running engine.
  static pt::PrefsStore& Store();

  // Back to the values of a fresh process (tests run many games in one process).
  static void ResetRunTimeFields();
};
