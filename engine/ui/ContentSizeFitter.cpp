/*
 * Resizes the object's own rect, axis by axis, to the size reported by its grid or graphic.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace pt {

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
}
PT_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::LayoutSelf() {
  RectTransform* rt = RectTransform::Of(GetGameObject());
  if (!rt) return;
  // Negative means no preference, and such an axis keeps its size in either fit mode.
  Vec2 preferred(-1);
  // An enabled grid outranks a graphic on the same object; a disabled one lets the graphic decide.
  if (GridLayoutGroup* grid = GetComponent<GridLayoutGroup>(); grid && grid->IsEnabled())
    preferred = grid->PreferredSize();
  else if (Graphic* g = GetComponent<Graphic>())
    preferred = g->PreferredSize();
  FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained || preferred[axis] < 0) continue;
    // MinSize asks for 0, not for a measured minimum.
    float want = modes[axis] == FitMode::MinSize ? 0.0f : preferred[axis];
    if (rt->Size()[axis] != want)
      rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, want);
  }
}

}  // namespace pt
