#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Small builders for the quest screens, which are made in code: a rect placed by anchor,
// a box, a label and a button with a label, all in the theme's look.
namespace pt::quest_ui {

// A child of `parent` with a rect: `anchor` is both anchors and the pivot, `position` the
// offset from it.
GameObject& Place(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                  Vec2 size);
// A child filling its parent with margins (left/bottom, right/top).
GameObject& Fill(GameObject& parent, const std::string& name, Vec2 offsetMin = Vec2(0),
                 Vec2 offsetMax = Vec2(0));
Image& Box(GameObject& object, const Vec4& color, float cornerRadius, bool catchesTaps = false);
Text& Label(GameObject& object, const std::string& text, int size, const Vec4& color,
            TextAnchor alignment, bool bold = false);
// A rounded button with a centred label; `onClick` runs on every tap.
Button& LabelButton(GameObject& parent, const std::string& name, const std::string& label,
                    Vec2 anchor, Vec2 position, Vec2 size, const Vec4& color,
                    std::function<void()> onClick);

}  // namespace pt::quest_ui
