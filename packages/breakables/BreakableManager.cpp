/*
 * Polls the breakables under its object each frame to keep `brokenCount` current, and restores the
 * broken ones on request.
 */
#include "packages/breakables/BreakableManager.h"

#include "engine/core/GameObject.h"
#include "packages/breakables/Breakable.h"

namespace pt {

PT_REGISTER_COMPONENT(BreakableManager);

void BreakableManager::Reflect(TypeBuilder<BreakableManager>& t) {
  t.Field("brokenCount", &BreakableManager::brokenCount)
      .Method("ResetAll", &BreakableManager::ResetAll);
}

int BreakableManager::CountBroken() const {
  int n = 0;
  for (Breakable* b : GetGameObject().GetComponentsInChildren<Breakable>(true)) n += b->broken;
  return n;
}

void BreakableManager::Update() {
  brokenCount = CountBroken();
}

void BreakableManager::ResetAll() {
  for (Breakable* b : GetGameObject().GetComponentsInChildren<Breakable>(true))
    if (b->broken) b->Restore();
  // Zeroed here so that a reader later in this frame does not see the old count.
  brokenCount = 0;
}

}  // namespace pt
