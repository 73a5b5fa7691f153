#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace pt {

// A place the player should find (the mailbox, a quest's target, someone with an offer). While
// enabled on an active object, the player's on-screen navigator shows it: over the target when
// it is in view, else at the screen's edge with an arrow. Switch it on and off with the
// component's enabled flag.
class NavigationMarker : public Component {
 public:
  SpriteRef icon;                     // null: `letter` on the badge
  std::string letter;                 // "": the label's first letter
  Vec4 color{1.0f, 0.54f, 0.24f, 1};  // the badge (accent orange)
  std::string label;                  // shown under the badge while the target is in view
  float minDistance = 4;              // closer than this (metres) the marker hides
  Vec3 offset{0, 2.2f, 0};            // where over the object the marker points

  // Written by the navigator each frame (read only for everyone else).
  bool onScreen = false;
  bool atEdge = false;
  Vec2 screenPosition{0};  // pixels from the bottom-left corner
  float distance = 0;      // metres from the player

  static void Reflect(TypeBuilder<NavigationMarker>& t);
  void OnEnable() override;
  void OnDisable() override;

  Vec3 TargetPoint() const;
  void Show() { SetEnabled(true); }
  void Hide() { SetEnabled(false); }
};

// The markers that are live now, in the order they came on.
class NavigationMarkers : public Service {
 public:
  explicit NavigationMarkers(Engine&) {}
  const std::vector<Handle<NavigationMarker>>& Live() const { return live_; }
  void Add(NavigationMarker& marker);
  void Remove(NavigationMarker& marker);

 private:
  std::vector<Handle<NavigationMarker>> live_;
};

}  // namespace pt
