/*
 * Copies `order` into the object's drawing components once, in Start, so changing the field later
 * has no effect by itself.
 */
#include "game/scenery/UIDepth.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

PT_REGISTER_COMPONENT(UIDepth);

void UIDepth::Reflect(pt::TypeBuilder<UIDepth>& t) {
  t.Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
}

void UIDepth::Start() {
  pt::GameObject& o = GetGameObject();
  if (isUI) {
    pt::Canvas* canvas = o.GetComponent<pt::Canvas>();
    if (!canvas) canvas = o.AddComponent<pt::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
  } else {
    // Renderers attached below the object after this loop keep their own order.
    for (pt::Renderer* r : o.GetComponentsInChildren<pt::Renderer>(true)) r->sortingOrder = order;
  }
}
