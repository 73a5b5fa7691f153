/*
 * Passes parameter writes on to the animator of the same object and drops them when there is none.
 * The setters reach it through Anim, so they do not depend on Awake having run, while AnimTag
 * prefers the handle that Awake stored.
 */
#include "game/player/AnimalAnimator.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(AnimalAnimator);

void AnimalAnimator::Reflect(pt::TypeBuilder<AnimalAnimator>& t) {
  t.Field("GotoSleep", &AnimalAnimator::GotoSleep)
      .Field("isMount", &AnimalAnimator::isMount)
      .Field("jump", &AnimalAnimator::jump)
      .Field("tired", &AnimalAnimator::tired)
      .Field("idInt", &AnimalAnimator::idInt)
      .Method("SetIntID", &AnimalAnimator::SetIntID)
      .Method("SetJump", &AnimalAnimator::SetJump)
      .Method("SetSpring", &AnimalAnimator::SetSpring)
      .Method("SetTrigger", &AnimalAnimator::SetTrigger);
}

void AnimalAnimator::Awake() {
  // The inspector range of the sleep count.
  GotoSleep = std::clamp(GotoSleep, 0, 100);
  animalAnim = GetComponent<pt::Animator>();
}

pt::Animator* AnimalAnimator::Anim() {
  // Looked up again as long as the handle is empty, so an animator added later is still found.
  if (!anim_) anim_ = GetComponent<pt::Animator>();
  return anim_.Get();
}

void AnimalAnimator::SetBool(const std::string& hash, bool value) {
  if (auto* a = Anim()) a->SetBool(hash, value);
}

void AnimalAnimator::SetFloat(const std::string& hash, float value) {
  if (auto* a = Anim()) a->SetFloat(hash, value);
}

void AnimalAnimator::SetTrigger(const std::string& hash) {
  if (auto* a = Anim()) a->SetTrigger(hash);
}

void AnimalAnimator::SetIntID(int value) {
  // Recorded even without an animator.
  idInt = value;
  if (auto* a = Anim()) a->SetInteger("IDInt", value);
}

void AnimalAnimator::SetJump() {
  // IDInt and Stand are reset before the trigger is raised; SetSpring differs only in the trigger.
  SetIntID(0);
  SetBool("Stand", false);
  SetTrigger("Jump");
}

void AnimalAnimator::SetSpring() {
  SetIntID(0);
  SetBool("Stand", false);
  SetTrigger("Spring");
}

int32_t AnimalAnimator::AnimTag() {
  pt::Animator* a = animalAnim ? animalAnim.Get() : Anim();
  return a ? a->GetCurrentAnimatorStateInfo(0).tagHash : 0;
}
