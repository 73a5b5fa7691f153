#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace pt {

class GameObject;

// Builds screens in code: boxes, labels and buttons in the theme's look, each a child object
// with its own rect (for screens that make their widgets at run time rather than from data).
namespace widgets {

// Where a rect sits in its parent (the RectTransform fields).
struct Place {
  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};
  // Anchored and pivoted at the same point of the parent (0..1 on each axis).
  static Place At(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, anchor, position, size};
  }
  // Filling the parent, inset by `margin` on every side.
  static Place Fill(float margin = 0) {
    return {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(-2 * margin)};
  }
};

// A box of colour (transparent: an empty frame for children); taps go through unless asked.
GameObject* Box(GameObject& parent, const std::string& name, const Place& place, const Vec4& color,
                float cornerRadius = 0, bool catchesTaps = false);
// A label filling `parent`.
Text* Label(GameObject& parent, const std::string& name, const std::string& text, int size,
            const Vec4& color, bool bold, TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a bold label (child "Label"); `onClick` runs on each tap.
GameObject* PushButton(GameObject& parent, const std::string& name, const std::string& text,
                       const Place& place, const Vec4& color, const Vec4& textColor,
                       std::function<void()> onClick, int textSize = 32);

}  // namespace widgets
}  // namespace pt
