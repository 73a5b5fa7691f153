#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
class Engine;
}

// One play area's card on the menus: a lock badge while the area is not bought, and "Coming
// soon" instead while the area's scene is not in the build list yet.
class AreaCard : public pt::Component {
 public:
  int areaIndex = 0;
  std::string sceneName;
  pt::Handle<pt::GameObject> lockBadge;
  pt::Handle<pt::GameObject> comingSoon;

  static void Reflect(pt::TypeBuilder<AreaCard>& t);
  void OnEnable() override;

  void Refresh();
  bool Available() const;
  // Refreshes every card of the loaded scenes (after a purchase).
  static void RefreshAll(pt::Engine& engine);
  // Free areas (price 0) count as bought: writes "OutDoorLock" + i = 1 for each.
  static void UnlockFreeAreas(const std::vector<int>& prices);
};

// Shows its objects only while a scene is in the build list, and others while it is not (the
// puzzle buttons wait for "PuzzleMenu").
class SceneGate : public pt::Component {
 public:
  std::string sceneName;
  std::vector<pt::Handle<pt::GameObject>> whenAvailable;
  std::vector<pt::Handle<pt::GameObject>> whenMissing;

  static void Reflect(pt::TypeBuilder<SceneGate>& t);
  void Start() override;
};
