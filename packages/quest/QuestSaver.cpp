/*
 * Keeps one text per saver in the prefs store: Start reads it back and passes it to ApplyData, and
 * the pause, focus, quit and destroy events all lead to Save.
 */
#include "packages/quest/QuestSaver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PrefsService.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestSaver);

void QuestSaver::Reflect(TypeBuilder<QuestSaver>& t) {
  t.Field("key", &QuestSaver::key);
}

std::string QuestSaver::StoreKey() const {
  // In scene "Park", an object "Bowl" with no key of its own gets "QuestSaver_Park_Bowl".
  return "QuestSaver_" + scene_ + "_" + (key.empty() ? GetGameObject().Name() : key);
}

void QuestSaver::Start() {
  if (Scene* scene = GetGameObject().GetScene()) scene_ = scene->Name();
  started_ = true;
  PrefsStore& store = GetEngine().GetService<PrefsService>().Store();
  const std::string k = StoreKey();
  if (store.HasKey(k)) ApplyData(store.GetString(k));
}

void QuestSaver::Save() {
  // Before Start the scene name is not known, so a record would land under the wrong key.
  if (!started_) return;
  const std::string data = RecordData();
  if (data.empty()) return;
  GetEngine().GetService<PrefsService>().Store().SetString(StoreKey(), data);
}

void QuestSaver::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void QuestSaver::OnApplicationFocus(bool focused) {
  if (!focused) Save();
}

void QuestSaver::OnApplicationQuit() {
  Save();
}

void QuestSaver::OnDestroy() {
  Save();
}

}  // namespace pt
