/*
 * Gives typed access to the stored preferences and holds a few static fields that last only for
 * the run. Reads and writes go through Store, with a default for keys not yet written. Purchases
 * and dog selection group their writes in a transaction, and PlayerChange tells subscribers about
 * a new dog.
 */
#include "game/state/PlayerPrefsKey.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PrefsService.h"
#include "engine/ui/EventSystem.h"

std::string PlayerPrefsKey::StateDogKey(int dogIndex) {
  return kStateDog + std::to_string(dogIndex);
}

std::string PlayerPrefsKey::OutDoorLockKey(int areaIndex) {
  return kOutDoorLock + std::to_string(areaIndex);
}

std::string PlayerPrefsKey::QuestKey(const std::string& sceneName, int questIndex) {
  // No separator follows the scene name: "GameScene" and 3 give "GameSceneindex_3". Changing the
  // format would orphan stored quest entries.
  return sceneName + "index_" + std::to_string(questIndex);
}

pt::PrefsStore& PlayerPrefsKey::Store() {
  if (pt::Engine* engine = pt::Engine::CurrentOrNull())
    return engine->GetService<pt::PrefsService>().Store();
  // Only reachable from code running outside any engine: such writes are not kept.
  pt::Log::Error("PlayerPrefsKey: no engine is running; the preferences are not saved");
  // Static, so the returned reference stays valid and repeated calls share the same scratch store.
  static pt::PrefsStore scratch("");
  return scratch;
}

float PlayerPrefsKey::MusicValue() {
  return Store().GetFloat(kMusicValue, 1.0f);
}

void PlayerPrefsKey::MusicValue(float value) {
  Store().SetFloat(kMusicValue, value);
}

float PlayerPrefsKey::SoundValue() {
  return Store().GetFloat(kSoundValue, 1.0f);
}

void PlayerPrefsKey::SoundValue(float value) {
  Store().SetFloat(kSoundValue, value);
}

int PlayerPrefsKey::GetGameCoins() {
  return Store().GetInt(kGameCoins, kStartCoins);
}

void PlayerPrefsKey::AddGameCoins(int Coins) {
  // Added in 64 bits so the sum cannot overflow before it is clamped. With 50 coins, adding -80
  // leaves 0, and a sum above the 32-bit maximum stops there.
  int64_t sum = static_cast<int64_t>(GetGameCoins()) + Coins;
  sum = std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max());
  Store().SetInt(kGameCoins, static_cast<int>(sum));
}

void PlayerPrefsKey::PlayerChange(int _id) {
  // Stored before the callbacks run, so a subscriber that reads the current dog gets the new one.
  Store().SetInt(kCurrentDog, _id);
  if (onPlayerChangeDelegate.HasSubscribers()) onPlayerChangeDelegate.Invoke(_id);
}

pt::PrefsStore::Transaction PlayerPrefsKey::Batch() {
  return pt::PrefsStore::Transaction(Store());
}

bool PlayerPrefsKey::BuyWithCoins(int price, const std::string& key, int value) {
  pt::PrefsStore::Transaction batch = Batch();
  // A negative price is refused because subtracting it would add coins. Both refusals come before
  // the first write.
  if (price < 0 || GetGameCoins() < price) return false;
  // Payment and purchase belong to one batch: with 100 coins and a price of 30, the balance of 70
  // and the new key value are committed together.
  AddGameCoins(-price);
  Store().SetInt(key, value);
  return batch.Commit();
}

bool PlayerPrefsKey::BuyDog(int dogIndex, int price) {
  return BuyWithCoins(price, StateDogKey(dogIndex), 1);
}

bool PlayerPrefsKey::BuyArea(int areaIndex, int price) {
  return BuyWithCoins(price, OutDoorLockKey(areaIndex), 1);
}

void PlayerPrefsKey::SelectDog(int dogIndex) {
  pt::PrefsStore::Transaction batch = Batch();
  // Read before PlayerChange overwrites it. Going from dog 0 to dog 3 sets dog 0 to 1, the value
  // BuyDog writes, and dog 3 to 2, the selected state.
  int previous = Store().GetInt(kCurrentDog, 0);
  if (previous != dogIndex) Store().SetInt(StateDogKey(previous), 1);
  Store().SetInt(StateDogKey(dogIndex), 2);
  // Subscribers run here while the batch is still in scope.
  PlayerChange(dogIndex);
}

int PlayerPrefsKey::PlayerLevel() {
  return Store().GetInt(kPlayerLevel, 1);
}

void PlayerPrefsKey::PlayerLevel(int value) {
  Store().SetInt(kPlayerLevel, value);
}

float PlayerPrefsKey::PlayerCurrentExp() {
  return Store().GetFloat(kPlayerCurrentExp, 1.0f);
}

void PlayerPrefsKey::PlayerCurrentExp(float value) {
  Store().SetFloat(kPlayerCurrentExp, value);
}

int PlayerPrefsKey::LevelExp(int level) {
  // Levels count from 1 and the table from 0. Level 0 reads the first entry, and a level above
  // kMaxLevel reads that of kMaxLevel.
  return PlayerLevelExp[std::clamp(level, 1, kMaxLevel) - 1];
}

float PlayerPrefsKey::MaxExp() {
  return static_cast<float>(LevelExp(PlayerLevel()));
}

// Level 1 gives 15 + 85 = 100, and each further level adds 15.
int PlayerPrefsKey::MaxHealth() {
  // A level edited from outside the game reads as the nearest legal one here too, which also
  // keeps the product from overflowing.
  return 15 * std::clamp(PlayerLevel(), 1, kMaxLevel) + 85;
}

bool PlayerPrefsKey::IsMouseOveCanvas() {
  pt::Engine* engine = pt::Engine::CurrentOrNull();
  if (!engine) return false;
  if (const pt::EventSystem* events = engine->FindService<pt::EventSystem>())
    if (events->IsPointerOverUI()) return true;
  // For kCloseGuardSeconds after MoreCloseTime the pointer still counts as being over the UI, even
  // if nothing is under it.
  double sinceClose = engine->GetTime().GameTime() - static_cast<double>(MoreCloseTime);
  return sinceClose < kCloseGuardSeconds;
}

// Resets only the static fields; stored preferences stay. Clearing the delegate drops its
// subscribers, who must subscribe again to hear of changes.
void PlayerPrefsKey::ResetRunTimeFields() {
  _sceneToLoad = "GameScene";
  _previousScene.clear();
  SafeArea = pt::Rect{0, 0, 0, 0};
  IsShowAdsBefore = false;
  isShowFullAds = false;
  isFirstShowRewardAds = true;
  MoreCloseTime = 0;
  onPlayerChangeDelegate.Clear();
}
