#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/nav_markers/NavigationMarker.h"
#include "packages/quest/QuestGiver.h"

// Points the player at what the quests need: the navigation marker of each quest's `target`
// object shows while that quest is Active, and each quest giver's while it has an offer. A
// target or giver without a marker gets one (the quest's title as its label, a star on an
// orange badge; "!" on a blue one for a giver). The scene is searched for givers and targets
// once every two seconds, not every frame.
class QuestMarkers : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<QuestMarkers>& t);
  void Update() override;

  // The marker this glue drives for an object path ("CentreSquare/Mailbox"), or null.
  pt::NavigationMarker* MarkerFor(const std::string& path) const;

 private:
  struct Target {
    std::string path;
    pt::Handle<pt::NavigationMarker> marker;
  };
  pt::NavigationMarker* Bind(pt::GameObject& object, const std::string& label, bool giver);
  void Rescan();
  std::vector<Target> targets_;
  std::vector<pt::Handle<pt::QuestGiver>> givers_;
  double nextScan_ = -1;  // unscaled time of the next search for givers and targets
};
