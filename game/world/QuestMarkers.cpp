#include "game/world/QuestMarkers.h"

#include <utility>
#include <vector>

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

void QuestMarkers::Rescan() {
  pt::Engine& engine = GetEngine();
  givers_.clear();
  for (pt::QuestGiver* giver : pt::QuestSystem::Of(engine).Givers()) {
    givers_.emplace_back(giver);
    if (!MarkerFor(giver->GetGameObject().Path()))
      Bind(giver->GetGameObject(), giver->GetGameObject().Name(), true);
  }
  for (pt::Quest* quest : pt::QuestSystem::Of(engine).Quests()) {
    if (!quest || quest->placeholder || quest->target.empty() || MarkerFor(quest->target)) continue;
    // A target of another scene, or one not built yet, is looked for again next time.
    if (pt::GameObject* object = engine.FindObject(quest->target))
      Bind(*object, quest->title, false);
  }
}

void QuestMarkers::Update() {
  pt::Engine& engine = GetEngine();
  const double now = engine.GetTime().UnscaledTime();
  if (now >= nextScan_) {
    Rescan();
    nextScan_ = now + 2.0;
  }
  // Wanted state per marker, in the order the markers were bound (not by address, so the
  // widgets the markers bring come and go in the same order in every run): shown when any
  // giver or quest asks for it.
  std::vector<std::pair<pt::NavigationMarker*, bool>> wanted;
  auto want = [&wanted](pt::NavigationMarker* marker, bool show) {
    for (auto& [m, w] : wanted)
      if (m == marker) {
        w = w || show;
        return;
      }
    wanted.emplace_back(marker, show);
  };
  for (const Target& t : targets_)
    if (pt::NavigationMarker* marker = t.marker.Get()) want(marker, false);
  for (const auto& giver : givers_)
    if (giver)
      if (pt::NavigationMarker* marker = MarkerFor(giver->GetGameObject().Path()))
        want(marker, !giver->Offers().empty());
  for (pt::Quest* quest : pt::QuestSystem::Of(engine).Quests()) {
    if (!quest || quest->placeholder || quest->target.empty()) continue;
    if (pt::NavigationMarker* marker = MarkerFor(quest->target))
      want(marker, quest->state == pt::QuestState::Active);
  }
  for (auto& [marker, show] : wanted)
    if (marker->IsEnabled() != show) marker->SetEnabled(show);
}
