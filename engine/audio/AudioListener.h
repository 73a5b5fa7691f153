#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

class AudioSystem;

// Where 3D sounds are heard from (usually on the camera or the dog). The most recently enabled
// listener is the one in use. With none enabled, 2D sound plays as usual and the 3D part of
// every source is silent.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<AudioListener>&) {}

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace pt
