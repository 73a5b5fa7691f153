/*
 * Sets the AnimalAnimator's jump flag when a state begins and clears it when the state ends; entry
 * also restarts the tired count. The component is looked up through the animator and then kept.
 */
#include "game/player/JumpAnimBehavior.h"

#include "engine/core/GameObject.h"

PT_REGISTER_STATE_BEHAVIOUR(JumpAnimBehavior);

AnimalAnimator* JumpAnimBehavior::Animal(pt::Animator& animator) {
  if (!animal) animal = animator.GetComponent<AnimalAnimator>();
  return animal.Get();
}

void JumpAnimBehavior::OnStateEnter(pt::Animator& animator, const pt::AnimatorStateInfo&, int) {
  if (AnimalAnimator* a = Animal(animator)) {
    a->jump = true;
    a->tired = 0;
  }
}

void JumpAnimBehavior::OnStateExit(pt::Animator& animator, const pt::AnimatorStateInfo&, int) {
  if (AnimalAnimator* a = Animal(animator)) a->jump = false;
}
