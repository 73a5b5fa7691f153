#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/quest/Quest.h"
#include "packages/quest/QuestDatabase.h"

// Keeps a coarse state of every quest of the scene between visits, one int per quest under
// PlayerPrefsKey::QuestKey(scene, position): finished quests come back Abandoned (so they are
// not offered again) until the scene's last quest is finished; the visit after that starts the
// whole set afresh and makes `ResetQuests` repeatable.
class SaveQuest : public pt::Component {
 public:
  pt::Handle<pt::QuestDatabase> database;
  std::vector<std::string> ResetQuests;  // quest ids
  // The database's list, taken at start (placeholders included: they save 0).
  std::vector<std::shared_ptr<pt::Quest>> quests;

  static constexpr int kRepeatable = 10000;

  static void Reflect(pt::TypeBuilder<SaveQuest>& t);

  // Waiting 0, active 1, successful 2, failed 0, abandoned and disabled 3.
  static int SavedValue(pt::QuestState state);

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // Writes every quest's saved value now (one commit).
  void SaveAction();
  // Lets every quest of ResetQuests be taken again and again.
  void ResetQuest();

 private:
  static bool Finished(int saved) { return saved == 2 || saved == 3; }
};
