#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Keyboard preview of a dog model's animations: turns keys into the bool parameters of the
// model's animator. Keys 1 to 5 pick a movement mode (walk, trot, run, sneak, swim; pressing
// the mode's key again turns it off), W, A and D drive it; single keys lie down (Space), sleep
// (S), jump (E), scratch (R), growl (F), attack (keypad 1 to 3), eat (C), drink (X), die (K)
// and bark (B). Finished one-shots are cleared when the animator is back in certain states.
class Beagle : public pt::Component {
 public:
  pt::Handle<pt::Animator> beagle;
  bool Speed1 = true;
  bool Speed2 = false;
  bool Speed3 = false;
  bool Speed4 = false;
  bool Speed5 = false;

  // Every parameter the preview drives, in the controller's order.
  static const std::vector<const char*>& Parameters();

  static void Reflect(pt::TypeBuilder<Beagle>& t);
  void Start() override;
  void Update() override;

 private:
  void Set(const char* name, bool value);
};
