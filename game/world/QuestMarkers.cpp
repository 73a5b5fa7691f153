#include "game/world/QuestMarkers.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Theme.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestSystem.h"

PT_REGISTER_COMPONENT(QuestMarkers);

void QuestMarkers::Reflect(pt::TypeBuilder<QuestMarkers>&) {}

pt::NavigationMarker* QuestMarkers::Bind(pt::GameObject& object, const std::string& label,
                                         bool giver) {
  pt::NavigationMarker* marker = object.GetComponent<pt::NavigationMarker>();
  if (!marker) {
    marker = object.AddComponent<pt::NavigationMarker>();
    marker->label = label;
    marker->letter = giver ? "!" : "\u2605";
    marker->color = giver ? pt::theme::kWater : pt::theme::kAccent;
    marker->Hide();
  }
  targets_.push_back({object.Path(), marker});
  return marker;
}

pt::NavigationMarker* QuestMarkers::MarkerFor(const std::string& path) const {
  for (const Target& t : targets_)
    if (t.path == path) return t.marker.Get();
  return nullptr;
}

void QuestMarkers::Update() {
  pt::Engine& engine = GetEngine();
  // Wanted state per marker: shown when any giver or quest asks for it (givers first, so a
  // giver that is also a quest's target keeps the giver's look).
  std::map<pt::NavigationMarker*, bool> wanted;
  for (pt::QuestGiver* giver : engine.FindObjectsOfType<pt::QuestGiver>()) {
    pt::NavigationMarker* marker = MarkerFor(giver->GetGameObject().Path());
    if (!marker) marker = Bind(giver->GetGameObject(), giver->GetGameObject().Name(), true);
    wanted[marker] = wanted[marker] || !giver->Offers().empty();
  }
  for (pt::Quest* quest : pt::QuestSystem::Of(engine).Quests()) {
    if (!quest || quest->placeholder || quest->target.empty()) continue;
    pt::NavigationMarker* marker = MarkerFor(quest->target);
    if (!marker) {
      pt::GameObject* object = engine.FindObject(quest->target);
      if (!object) continue;  // a target of another scene, or not built yet
      marker = Bind(*object, quest->title, false);
    }
    wanted[marker] = wanted[marker] || quest->state == pt::QuestState::Active;
  }
  for (auto& [marker, show] : wanted)
    if (marker->IsEnabled() != show) marker->SetEnabled(show);
}
