#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Gives the button on its object the game's click: each click plays the audio manager's click
// channel (nothing when no audio manager exists).
class ButtonSound : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<ButtonSound>& t);

  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};
