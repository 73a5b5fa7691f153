#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// One zone of the background sound: an axis-aligned box round its object's position and the
// loops and distant one-shots heard inside it. Zones are children of the sequencer, tried in
// their order; the first that holds the player is the one heard.
class AmbienceZone : public Component {
 public:
  Vec3 size{40, 200, 40};             // metres; the box is centred on the object
  std::vector<std::string> loops;     // resource paths ("Ambience/Birds")
  std::vector<std::string> oneShots;  // dropped in now and then

  static void Reflect(TypeBuilder<AmbienceZone>& t);
  // Borders count as inside.
  bool Contains(const Vec3& point) const;
};

}  // namespace pt
