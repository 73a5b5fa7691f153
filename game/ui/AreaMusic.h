#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A play area's own music loop: the HUD plays `clip` instead of the loop its template names.
// Whichever of the two starts first, the area's loop is what plays after the first frame.
class AreaMusic : public pt::Component {
 public:
  pt::AudioClipPtr clip;

  static void Reflect(pt::TypeBuilder<AreaMusic>& t);
  void Start() override;
};
