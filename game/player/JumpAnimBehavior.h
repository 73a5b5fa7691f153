#pragma once
#include "engine/anim/StateMachineBehaviour.h"
#include "game/player/AnimalAnimator.h"

// On jump states: flags the dog as jumping (the terrain alignment casts every frame then) and
// keeps it awake.
class JumpAnimBehavior : public pt::StateMachineBehaviour {
 public:
  pt::Handle<AnimalAnimator> animal;

  static void Reflect(pt::BehaviourBuilder<JumpAnimBehavior>&) {}
  void OnStateEnter(pt::Animator& animator, const pt::AnimatorStateInfo& state,
                    int layerIndex) override;
  void OnStateExit(pt::Animator& animator, const pt::AnimatorStateInfo& state,
                   int layerIndex) override;

 private:
  AnimalAnimator* Animal(pt::Animator& animator);
};
