/*
 * Turns the finger's screen position into a stick value and draws the base and knob. Each catch or
 * move updates two vectors: the raw offset, which places the held knob, and the dead-zoned value,
 * which StickValue() reports. Letting go zeroes both.
 */
#include "packages/input_device/OnScreenStick.h"

#include "packages/input_device/InputDevice.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

namespace pt {

OnScreenStick::OnScreenStick() {
  color = theme::Hex(0x3A3F58, 0.35f);
  knobColor = theme::Hex(0xFFF8EC, 0.92f);
  activeColor = theme::kAccent;
}

void OnScreenStick::Reflect(TypeBuilder<OnScreenStick>& t) {
  t.Base<OnScreenControl>()
      .Field("movementRange", &OnScreenStick::movementRange)
      .Field("deadZone", &OnScreenStick::deadZone)
      .Field("knobColor", &OnScreenStick::knobColor)
      .Field("activeColor", &OnScreenStick::activeColor);
}
PT_REGISTER_COMPONENT(OnScreenStick);

float OnScreenStick::Range() const {
  if (movementRange > 0) return movementRange;
  RectTransform* rt = Rect();
  if (!rt) return 1;
  Vec2 size = rt->Size();
  // The floor of 1 keeps OnFollowed's division by the range finite when the rect has no size.
  return std::max(1.0f, std::min(size.x, size.y) * 0.5f);
}

void OnScreenStick::OnCaught(const Vec2& screen) {
  // The first touch counts as a move, so landing off centre deflects the stick at once.
  OnFollowed(screen);
}

void OnScreenStick::OnFollowed(const Vec2& screen) {
  RectTransform* rt = Rect();
  if (!rt) return;
  Vec2 offset = (rt->WorldToLocal(Vec3(screen, 0)) - rt->Rect().Center()) / Range();
  float length = glm::length(offset);
  raw_ = length > 1 ? offset / length : offset;
  length = std::min(length, 1.0f);
  float dz = std::clamp(deadZone, 0.0f, 0.99f);
  // Rescales so the value grows from 0 at the dead zone's edge to 1 at full range: with a dead
  // zone of 0.1, length 0.55 gives 0.45 / 0.9 = 0.5. The first test also catches length 0 before
  // the division.
  value_ = length <= dz ? Vec2(0) : raw_ / length * ((length - dz) / (1 - dz));
}

void OnScreenStick::OnLet() {
  raw_ = value_ = Vec2(0);
}

void OnScreenStick::Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) {
  // Round base filling the smaller side, a rim, and the knob at the finger.
  float side = std::min(box.size.x, box.size.y);
  Vec2 centre = box.Center();
  ui::Box base{centre - Vec2(side * 0.5f), Vec2(side)};
  const bool held = Held();
  Vec4 rim = theme::Hex(0xFFF8EC, held ? 0.75f : 0.5f);
  AddRect(out, base, rim * Tint(), side * 0.5f, ctx);
  float inner = side * 0.9f;
  AddRect(out, {centre - Vec2(inner * 0.5f), Vec2(inner)}, DrawColor(), inner * 0.5f, ctx);
  RectTransform* rt = Rect();
  // Range() is in UI units and the box in drawn ones; a rect without width falls back to the
  // context's scale.
  float pixelsPerUnit = rt && rt->Size().x > 0 ? box.size.x / rt->Size().x : ctx.scale;
  // Without a finger on it the knob shows where keys, a gamepad or the script push the stick,
  // so every way of steering the dog gets the same feedback.
  Vec2 shown = held ? raw_ : Device().LeftStick();
  Vec2 knobCentre = centre + shown * Range() * pixelsPerUnit;
  float knob = side * (held ? 0.5f : 0.46f);
  AddRect(out, {knobCentre - Vec2(knob * 0.5f), Vec2(knob)}, held ? activeColor : knobColor,
          knob * 0.5f, ctx);
}

}  // namespace pt
