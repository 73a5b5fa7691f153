#pragma once
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "packages/quest/QuestSaver.h"

// On the HUD's root: turns the quests' coin rewards into coins, limits a quest to one
// acceptance on request, and restarts a failed quest a second later. A quest saver that keeps
// nothing of its own.
//   "Reward"/"Coin"    first value: the coins (1 when it is not an int)
//   "Reset"/"MaxTime"  first value: the id of a quest to allow only once
//   "Reset"/"Failed"   first value: the id of a quest to make Active again after 1 s
class QuestInventory : public pt::QuestSaver {
 public:
  std::vector<std::string> ResetQuests;  // kept for the scene's data; not used here

  static constexpr double kRestartDelay = 1.0;

  static void Reflect(pt::TypeBuilder<QuestInventory>& t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  pt::Routine RestartQuest(std::string id);
  std::vector<int> subscriptions_;
};
