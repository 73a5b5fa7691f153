#pragma once
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

// On an idle state machine: each entry draws a variation from 1 to `Range` into `Parameter`.
class RandomAnimBehavior : public pt::StateMachineBehaviour {
 public:
  std::string Parameter = "IDInt";
  int Range = 0;

  static void Reflect(pt::BehaviourBuilder<RandomAnimBehavior>& b);
  void OnStateMachineEnter(pt::Animator& animator, int32_t stateMachinePathHash) override;
};
