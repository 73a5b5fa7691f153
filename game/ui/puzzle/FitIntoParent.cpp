/*
 * Recomputes a uniform scale each frame from the rect's unscaled size and its parent's current
 * size.
 */
#include "game/ui/puzzle/FitIntoParent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

PT_REGISTER_COMPONENT(FitIntoParent);

void FitIntoParent::Reflect(pt::TypeBuilder<FitIntoParent>& t) {
  t.Field("sideMargin", &FitIntoParent::sideMargin)
      .Field("bottomMargin", &FitIntoParent::bottomMargin);
}

float FitIntoParent::ScaleFor(const pt::Vec2& size, const pt::Vec2& room, float top, float side,
                              float bottom) {
  if (size.x <= 0 || size.y <= 0) return 1;
  float w = (room.x - 2 * side) / size.x;
  float h = (room.y - top - bottom) / size.y;
  return std::clamp(std::min(w, h), 0.05f, 1.0f);
}

void FitIntoParent::LateUpdate() {
  pt::RectTransform* rect = pt::RectTransform::Of(GetGameObject());
  pt::Transform* parent = GetTransform().Parent();
  pt::RectTransform* room = parent ? pt::RectTransform::Of(parent->GetGameObject()) : nullptr;
  if (!rect || !room) return;
  // sizeDelta does not change with the scale, so the result does not feed back into the next
  // frame.
  float scale = ScaleFor(rect->sizeDelta, room->Size(), std::fabs(rect->anchoredPosition.y),
                         sideMargin, bottomMargin);
  if (GetTransform().LocalScale().x != scale)
    GetTransform().SetLocalScale(pt::Vec3(scale, scale, 1));
}
