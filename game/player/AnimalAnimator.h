#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The one way the game reaches the dog's animator: parameters by name, the idle-variation
// number "IDInt", the sleep counters and the tag of the playing state.
class AnimalAnimator : public pt::Component {
 public:
  int GotoSleep = 0;     // idle cycles before the dog lies down; 0 never
  bool isMount = false;  // a sled is mounted: no falling asleep
  bool jump = false;     // a jump state is playing
  int tired = 0;         // idle cycles since the last sleep transition
  int idInt = 0;         // last value written to "IDInt"
  pt::Handle<pt::Animator> animalAnim;

  static void Reflect(pt::TypeBuilder<AnimalAnimator>& t);
  void Awake() override;

  void SetBool(const std::string& hash, bool value);
  void SetFloat(const std::string& hash, float value);
  void SetTrigger(const std::string& hash);
  void SetIntID(int value);
  void SetJump();
  void SetSpring();
  // Tag hash of the current state of layer 0 (0 without an animator).
  int32_t AnimTag();
  // The animator on the same object, found on first use.
  pt::Animator* Anim();

 private:
  pt::Handle<pt::Animator> anim_;
};
