/*
 * Plays a prop's opening and shutting by firing animator triggers. Both methods are registered by
 * name, and both fetch the animator through Anim(), so they don't rely on Start having run.
 */
#include "game/scenery/BotAnimationControl.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(BotAnimationControl);

void BotAnimationControl::Reflect(pt::TypeBuilder<BotAnimationControl>& t) {
  t.Field("anim", &BotAnimationControl::anim)
      .Method("Open", &BotAnimationControl::Open)
      .Method("Close", &BotAnimationControl::Close);
}

void BotAnimationControl::Start() {
  if (!anim) anim = GetComponent<pt::Animator>();
}

// An event may fire before the first update (the sky's event at load): find the animator then.
pt::Animator* BotAnimationControl::Anim() {
  if (!anim) anim = GetComponent<pt::Animator>();
  return anim.Get();
}

void BotAnimationControl::Open() {
  if (pt::Animator* a = Anim()) {
    // A trigger stays set until a transition uses it up. Clearing a pending "Close" keeps the prop
    // from shutting again right after it opens; Close() does the same with "Open".
    a->ResetTrigger("Close");
    a->ResetTrigger("Open");
    a->SetTrigger("Open");
  }
}

void BotAnimationControl::Close() {
  if (pt::Animator* a = Anim()) {
    a->ResetTrigger("Open");
    a->ResetTrigger("Close");
    a->SetTrigger("Close");
  }
}
