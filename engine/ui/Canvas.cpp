/*
 * Finds the canvas that governs another by walking up the transform parents, and fits a canvas to
 * the screen. The sorting order comes from the nearest canvas that overrides it or is the root,
 * the render mode from the outermost one, so the two can come from different canvases. FitScreen
 * reads the stored scale factor, so that has to be set first.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace pt {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance);
}
PT_REGISTER_COMPONENT(Canvas);

void Canvas::OnEnable() {
  GetEngine().GetService<UISystem>().AddCanvas(this);
  GetEngine().GetService<EventSystem>();
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // The walk goes on past the first canvas found, so the outermost one wins.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
  return root;
}

Canvas* Canvas::SortingCanvas() {
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    Canvas* c = t->GetGameObject().GetComponent<Canvas>();
    if (c && (c->overrideSorting || c->IsRootCanvas())) return c;
  }
  return this;
}

int Canvas::EffectiveSortingOrder() {
  return SortingCanvas()->sortingOrder;
}

RenderMode Canvas::EffectiveRenderMode() {
  return RootCanvas()->renderMode;
}

RectTransform* Canvas::Rect() const {
  return RectTransform::Of(GetGameObject());
}

void Canvas::FitScreen(int width, int height) {
  RectTransform* rt = Rect();
  if (!rt) return;
  // The size below is divided by this, so a zero or negative factor counts as 1.
  float s = scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
  Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  rt->anchorMin = rt->anchorMax = Vec2(0);
  rt->sizeDelta = screen / s;
  // The screen is the canvas's world, whatever object it was placed under: its world rotation
  // is none and its world scale is the scale factor.
  Transform& t = GetTransform();
  Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3(1);
  Vec3 scale(s);
  // Cancels the parent's scale: a factor of 2 under a parent scaled by 4 gives a local scale of
  // 0.5. An axis whose parent scale is almost zero is left undivided.
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(parentScale[axis]) > 1e-6f) scale[axis] /= parentScale[axis];
  t.SetRotation(Quat(1, 0, 0, 0));
  t.SetLocalScale(scale);
  // The transform sits at the pivot: with pivot (0.5, 0.5) on 1920 x 1080 that is (960, 540),
  // which puts the lower left corner at the origin.
  Vec3 where(rt->pivot * screen, 0.0f);
  if (t.Position() != where) t.SetPosition(where);
  rt->anchoredPosition = Vec2(t.LocalPosition());
  rt->ApplyLayout();
}

}  // namespace pt
