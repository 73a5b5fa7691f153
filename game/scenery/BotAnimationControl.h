#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Opens and shuts an animated prop (a kiosk's shutter) through its animator's "Open" and
// "Close" triggers; bound to controls or to events such as the sky's day and night.
class BotAnimationControl : public pt::Component {
 public:
  pt::Handle<pt::Animator> anim;

  static void Reflect(pt::TypeBuilder<BotAnimationControl>& t);
  void Start() override;
  void Open();
  void Close();

 private:
  pt::Animator* Anim();
};
