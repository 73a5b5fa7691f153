#include "packages/input_device/OnScreenButton.h"

#include "packages/input_device/InputDevice.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Theme.h"

namespace pt {

OnScreenButton::OnScreenButton() {
  color = theme::kAccent;
}

void OnScreenButton::Reflect(TypeBuilder<OnScreenButton>& t) {
  t.Base<OnScreenControl>().Field("button", &OnScreenButton::button);
}
PT_REGISTER_COMPONENT(OnScreenButton);

void OnScreenButton::Awake() {
  if (button < 1 || button > 4)
    Log::Error("OnScreenButton on \"" + GetGameObject().Path() + "\": button " +
               std::to_string(button) + " is not an action button (1 to 4); it presses nothing");
}

void OnScreenButton::Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) {
  float side = std::min(box.size.x, box.size.y);
  Vec2 centre = box.Center();
  // Pressed by a finger, or by its key or gamepad button: the same feedback either way.
  const bool held = Held() || (button >= 1 && button <= 4 && Device().GetButton(button));
  // A soft shadow under the button, which the pressed button sinks onto.
  float shadow = side * 0.96f;
  AddRect(out, {centre - Vec2(shadow * 0.5f, shadow * 0.5f + side * 0.04f), Vec2(shadow)},
          theme::Hex(0x3A3F58, 0.3f), shadow * 0.5f, ctx);
  if (held) AddRect(out, {centre - Vec2(side * 0.5f), Vec2(side)}, theme::kPanel, side * 0.5f, ctx);
  float face = held ? side * 0.86f : side * 0.94f;
  Vec4 c = DrawColor();
  if (held) c = Vec4(Vec3(c) * 0.78f, c.a);
  AddRect(out, {centre - Vec2(face * 0.5f), Vec2(face)}, c, face * 0.5f, ctx);
}

}  // namespace pt
