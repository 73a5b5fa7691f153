#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class Beagle;

// The animation preview's read-out: the movement mode, the animator's state and the
// parameters that are on, refreshed every frame.
class BeaglePreviewPanel : public pt::Component {
 public:
  pt::Handle<Beagle> beagle;
  pt::Handle<pt::Text> modeText;
  pt::Handle<pt::Text> stateText;
  pt::Handle<pt::Text> flagsText;

  static void Reflect(pt::TypeBuilder<BeaglePreviewPanel>& t);
  void LateUpdate() override;

  // "Walk", "Trot", "Run", "Sneak", "Swim" or "None".
  static const char* ModeName(const Beagle& b);
};
