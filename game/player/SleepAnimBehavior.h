#pragma once
#include "engine/anim/StateMachineBehaviour.h"
#include "game/player/AnimalAnimator.h"

// Counts idle cycles and sends the dog to sleep: each entry of an "Idle"-tagged state makes the
// dog more tired, and after `GotoSleep` of them "IDInt" is set to `transitionID`, the value the
// controller's sleep transition waits for. On other states (a looping rest) it counts entries
// up to a limit of its own before writing `transitionID`.
class SleepAnimBehavior : public pt::StateMachineBehaviour {
 public:
  bool CyclesFromController = false;  // the rest limit is the dog's GotoSleep, not Cycles
  int Cycles = 0;
  int transitionID = 0;
  int currentCycle = 0;
  pt::Handle<AnimalAnimator> animal;

  static void Reflect(pt::BehaviourBuilder<SleepAnimBehavior>& b);
  void OnStateEnter(pt::Animator& animator, const pt::AnimatorStateInfo& state,
                    int layerIndex) override;
};
