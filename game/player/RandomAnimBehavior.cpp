/*
 * Draws the idle variation when an animator enters the state machine and stores it in the
 * animator's integer parameter. For "IDInt" the AnimalAnimator on the same object, if there is
 * one, is given the same number.
 */
#include "game/player/RandomAnimBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/player/AnimalAnimator.h"

PT_REGISTER_STATE_BEHAVIOUR(RandomAnimBehavior);

void RandomAnimBehavior::Reflect(pt::BehaviourBuilder<RandomAnimBehavior>& b) {
  b.Field("Parameter", &RandomAnimBehavior::Parameter).Field("Range", &RandomAnimBehavior::Range);
}

// The upper bound of the integer draw is exclusive, hence the + 1: a `Range` of 4 calls Range(1,
// 5) and yields 1 to 4.
void RandomAnimBehavior::OnStateMachineEnter(pt::Animator& animator, int32_t) {
  // A range below 1 still draws 1, the only value such a range leaves.
  const int value = animator.GetEngine().GetRandom().Range(1, std::max(Range, 1) + 1);
  animator.SetInteger(Parameter, value);
  if (Parameter == "IDInt")
    if (auto* animal = animator.GetComponent<AnimalAnimator>()) animal->SetIntID(value);
}
