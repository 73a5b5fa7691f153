/*
 * Decides on state entry when the dog should lie down. Idle entries raise `tired` on the shared
 * AnimalAnimator, while entries of other states raise this behaviour's own `currentCycle`;
 * whichever reaches its limit sends `transitionID` through SetIntID and starts again from 0.
 */
#include "game/player/SleepAnimBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

PT_REGISTER_STATE_BEHAVIOUR(SleepAnimBehavior);

void SleepAnimBehavior::Reflect(pt::BehaviourBuilder<SleepAnimBehavior>& b) {
  b.Field("CyclesFromController", &SleepAnimBehavior::CyclesFromController)
      .Field("Cycles", &SleepAnimBehavior::Cycles)
      .Field("transitionID", &SleepAnimBehavior::transitionID)
      .Field("currentCycle", &SleepAnimBehavior::currentCycle);
}

void SleepAnimBehavior::OnStateEnter(pt::Animator& animator, const pt::AnimatorStateInfo&,
                                     int layerIndex) {
  if (!animal) animal = animator.GetComponent<AnimalAnimator>();
  AnimalAnimator* dog = animal.Get();
  // A `GotoSleep` of 0 switches off both counts, even when the rest limit would come from
  // `Cycles`.
  if (!dog || dog->GotoSleep == 0) return;

  if (animator.GetCurrentAnimatorStateInfo(layerIndex).IsTag("Idle")) {
    // Passing through idle restarts the rest count, so only rest entries with no idle entry
    // between them add up.
    currentCycle = 0;
    dog->tired += 1;
    // While mounted the count keeps growing, so the dog lies down at the first idle entry
    // after dismounting.
    if (dog->tired >= dog->GotoSleep && !dog->isMount) {
      // With `GotoSleep` at 3 and `tired` starting from 0, the third idle entry gets here.
      dog->SetIntID(transitionID);
      dog->tired = 0;
    }
    return;
  }

  const int limit = CyclesFromController ? dog->GotoSleep : Cycles;
  if (limit == 0) return;
  currentCycle += 1;
  if (currentCycle >= limit && !dog->isMount) {
    dog->SetIntID(transitionID);
    currentCycle = 0;
  }
}
