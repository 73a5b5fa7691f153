/*
 * Carries quest progress from one visit to the next through integers in the preferences store.
 * Start takes the quest list and either restores finished quests or clears the set; SaveAction
 * later writes the states back by position in that same list. Keys are built from the scene name
 * and the position, not the quest id, so reordering the database makes old values apply to other
 * quests.
 */
#include "game/world/SaveQuest.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/quest/QuestSystem.h"

PT_REGISTER_COMPONENT(SaveQuest);

void SaveQuest::Reflect(pt::TypeBuilder<SaveQuest>& t) {
  t.Field("database", &SaveQuest::database)
      .Field("ResetQuests", &SaveQuest::ResetQuests)
      .Method("SaveAction", &SaveQuest::SaveAction)
      .Method("ResetQuest", &SaveQuest::ResetQuest);
}

int SaveQuest::SavedValue(pt::QuestState state) {
  switch (state) {
    case pt::QuestState::Active:
      return 1;
    case pt::QuestState::Successful:
      return 2;
    case pt::QuestState::Abandoned:
    case pt::QuestState::Disabled:
      return 3;
    default:
      return 0;
  }
}

namespace {
std::string SceneName(pt::Engine& engine) {
  return engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
}
}  // namespace

void SaveQuest::Start() {
  quests = database ? database->Quests() : std::vector<std::shared_ptr<pt::Quest>>{};
  if (quests.empty()) return;
  const std::string scene = SceneName(GetEngine());
  pt::PrefsStore& store = PlayerPrefsKey::Store();
  const int count = static_cast<int>(quests.size());
  const std::string lastKey = PlayerPrefsKey::QuestKey(scene, count - 1);
  // The last position alone decides: saved values 2, 0, 3 restart the set although the second
  // quest is unfinished.
  if (store.HasKey(lastKey) && Finished(store.GetInt(lastKey))) {
    pt::PrefsStore::Transaction group(store);
    for (int i = 0; i < count; ++i) store.SetInt(PlayerPrefsKey::QuestKey(scene, i), 0);
    group.Commit();
    ResetQuest();
    return;
  }
  pt::QuestSystem& system = pt::QuestSystem::Of(GetEngine());
  for (int i = 0; i < count; ++i) {
    const std::string key = PlayerPrefsKey::QuestKey(scene, i);
    // A success saved as 2 comes back Abandoned and is next saved as 3; Finished accepts both, so
    // the quest still counts as finished on later visits.
    if (!quests[i]->placeholder && store.HasKey(key) && Finished(store.GetInt(key)))
      system.SetState(quests[i]->id, pt::QuestState::Abandoned);
  }
}

void SaveQuest::SaveAction() {
  // Before Start has filled the list there is nothing to write, so an early pause leaves the
  // stored values alone.
  if (quests.empty()) return;
  const std::string scene = SceneName(GetEngine());
  pt::QuestSystem& system = pt::QuestSystem::Of(GetEngine());
  pt::PrefsStore& store = PlayerPrefsKey::Store();
  pt::PrefsStore::Transaction group(store);
  for (size_t i = 0; i < quests.size(); ++i) {
    // An empty state is written as 0 rather than skipped, which also replaces an older value at
    // that position.
    auto state = quests[i]->placeholder ? std::nullopt : system.GetState(quests[i]->id);
    store.SetInt(PlayerPrefsKey::QuestKey(scene, static_cast<int>(i)),
                 state ? SavedValue(*state) : 0);
  }
  group.Commit();
}

void SaveQuest::ResetQuest() {
  pt::QuestSystem& system = pt::QuestSystem::Of(GetEngine());
  for (const std::string& id : ResetQuests)
    if (pt::Quest* q = system.Find(id)) q->maxAcceptances = kRepeatable;
}

void SaveQuest::OnApplicationPause(bool paused) {
  if (paused) SaveAction();
}

void SaveQuest::OnApplicationFocus(bool focused) {
  if (!focused) SaveAction();
}

// A desktop window closed, Alt+F4 or a SIGTERM end the game without a pause first; on a
// phone the pause already saved, and saving again writes the same values.
void SaveQuest::OnApplicationQuit() {
  SaveAction();
}
