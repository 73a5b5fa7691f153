/*
 * Switches menu objects by two separate facts: whether a scene is in the build list and whether
 * the area's lock key is non-zero. Cards read both when enabled and again on Refresh, because a
 * store write alone changes no card. Gates test the build list once, in Start.
 */
#include "game/ui/AreaCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(AreaCard);
PT_REGISTER_COMPONENT(SceneGate);

void AreaCard::Reflect(pt::TypeBuilder<AreaCard>& t) {
  t.Field("areaIndex", &AreaCard::areaIndex)
      .Field("sceneName", &AreaCard::sceneName)
      .Field("lockBadge", &AreaCard::lockBadge)
      .Field("comingSoon", &AreaCard::comingSoon)
      .Method("Refresh", &AreaCard::Refresh);
}

void AreaCard::OnEnable() {
  Refresh();
}

bool AreaCard::Available() const {
  // Index 0 is a valid scene, so only a negative index means the scene is not in the list.
  return GetEngine().GetSettings().SceneIndex(sceneName) >= 0;
}

void AreaCard::Refresh() {
  const bool available = Available();
  const bool unlocked =
      PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::OutDoorLockKey(areaIndex), 0) != 0;
  if (comingSoon) comingSoon->SetActive(!available);
  if (lockBadge) lockBadge->SetActive(!unlocked);
}

void AreaCard::RefreshAll(pt::Engine& engine) {
  for (AreaCard* card : engine.FindObjectsOfType<AreaCard>()) card->Refresh();
}

void AreaCard::UnlockFreeAreas(const std::vector<int>& prices) {
  pt::PrefsStore& store = PlayerPrefsKey::Store();
  // The position in `prices` is the area index: {0, 300, 0} writes 1 for areas 0 and 2 and leaves
  // area 1 as stored.
  for (size_t i = 0; i < prices.size(); ++i)
    if (prices[i] == 0) store.SetInt(PlayerPrefsKey::OutDoorLockKey(static_cast<int>(i)), 1);
}

void SceneGate::Reflect(pt::TypeBuilder<SceneGate>& t) {
  t.Field("sceneName", &SceneGate::sceneName)
      .Field("whenAvailable", &SceneGate::whenAvailable)
      .Field("whenMissing", &SceneGate::whenMissing);
}

void SceneGate::Start() {
  const bool available = GetEngine().GetSettings().SceneIndex(sceneName) >= 0;
  for (auto& o : whenAvailable)
    if (o) o->SetActive(available);
  for (auto& o : whenMissing)
    if (o) o->SetActive(!available);
}
