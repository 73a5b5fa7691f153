/*
 * Folds the enabled groups on an object and its ancestors into one effect, from the object
 * upwards; with no group the defaults stand.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
PT_REGISTER_COMPONENT(CanvasGroup);

CanvasGroup::Effect CanvasGroup::For(const GameObject& object) {
  Effect e;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
      if (!g->IsEnabled()) continue;
      // Two nested groups at 0.5 give 0.25; clamping keeps a group from brightening what is inside
      // it.
      e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Tested after the object's whole list, so its other groups still count.
    if (stop) break;
  }
  return e;
}

}  // namespace pt
