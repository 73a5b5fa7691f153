/*
 * Loads a scene's quest file and lends the parsed quests to the QuestSystem for as long as the
 * component lives. Load first takes back what an earlier load handed over, so it can be called
 * again; a failure on the way leaves the list empty.
 */
#include "packages/quest/QuestDatabase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "packages/quest/QuestFile.h"
#include "packages/quest/QuestSystem.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestDatabase);

void QuestDatabase::Reflect(TypeBuilder<QuestDatabase>& t) {
  t.Field("path", &QuestDatabase::path);
}

void QuestDatabase::Awake() {
  Load();
}

void QuestDatabase::OnDestroy() {
  Release();
}

void QuestDatabase::Release() {
  // The system is told which quests to drop by this very list, so the call must come before the
  // clear.
  if (!quests_.empty()) QuestSystem::Of(GetEngine()).RemoveQuests(quests_);
  quests_.clear();
}

void QuestDatabase::Load() {
  Release();
  const std::string where = "QuestDatabase (" + GetGameObject().Path() + "): ";
  if (path.empty()) {
    Log::Warning(where + "no path given, no quests");
    return;
  }
  std::string error;
  auto json = GetEngine().GetResources().LoadJson(path + ".json", error);
  if (!json) {
    Log::Error(where + "cannot read quests '" + path + "': " + error);
    return;
  }
  std::vector<Quest> parsed = ParseQuestFile(*json, error);
  if (!error.empty()) {
    Log::Error(where + "'" + path + "' " + error);
    return;
  }
  // Placeholders are logged and still added, which keeps each quest's index equal to its place in
  // the file. The message is built before the move empties `q`.
  for (Quest& q : parsed) {
    if (q.placeholder)
      Log::Error(where + "'" + path + "' entry " + std::to_string(q.position) +
                 (q.id.empty() ? "" : " (\"" + q.id + "\")") + ": " + q.problem +
                 "; it is kept as an empty place");
    quests_.push_back(std::make_shared<Quest>(std::move(q)));
  }
  QuestSystem::Of(GetEngine()).AddQuests(quests_);
}

}  // namespace pt
