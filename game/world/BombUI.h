#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class BombControl;

// The bomb's panel on the HUD canvas: the clock and four wires to cut. Wire 2 defuses the
// bomb; any other makes it explode.
class BombUI : public pt::Component {
 public:
  static constexpr int kDefuseWire = 2;

  pt::Handle<pt::Text> TimeText;
  pt::Handle<BombControl> BombSet;  // found when a wire is cut

  static void Reflect(pt::TypeBuilder<BombUI>& t);

  // Bound to the wire buttons with their numbers.
  void SelectLine(int number);
  void SetTime(const std::string& time);
};
