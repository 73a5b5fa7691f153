/*
 * Moves its object to a second placement when Start finds the screen taller than wide. The test
 * runs once, so a later rotation has no effect unless Apply is called.
 */
#include "game/ui/PortraitLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

PT_REGISTER_COMPONENT(PortraitLayout);

void PortraitLayout::Reflect(pt::TypeBuilder<PortraitLayout>& t) {
  using P = PortraitLayout;
  t.Field("anchor", &P::anchor)
      .Field("position", &P::position)
      .Field("size", &P::size)
      .Field("position3", &P::position3)
      .Field("euler", &P::euler)
      .Field("keepRotation", &P::keepRotation)
      .Method("Apply", &P::Apply);
}

void PortraitLayout::Start() {
  const pt::Application& app = GetEngine().App();
  if (app.ScreenHeight() > app.ScreenWidth()) Apply();
}

void PortraitLayout::Apply() {
  if (pt::RectTransform* rt = pt::RectTransform::Of(GetGameObject())) {
    // One negative component is enough to keep both the anchors and the pivot.
    if (anchor.x >= 0 && anchor.y >= 0) {
      rt->SetAnchors(anchor, anchor);
      // The pivot follows the anchor, so with anchor (0.5, 1) a position of (0, -20) puts the top
      // edge 20 units below the parent's.
      rt->SetPivot(anchor);
    }
    if (size.x > 0 && size.y > 0) rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return;
  }
  GetTransform().SetLocalPosition(position3);
  if (!keepRotation) GetTransform().SetLocalEulerAngles(euler);
}
