/*
 * Creates child objects with a rect, gives objects a coloured box or a text, and joins these steps
 * into a labelled button. Placing and dressing are separate: a caller makes the object first, then
 * passes it on to get its component. Nothing is kept between calls.
 */
#include "packages/quest/QuestWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Theme.h"

namespace pt::quest_ui {

GameObject& Place(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                  Vec2 size) {
  GameObject* o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
  auto* rt = o->AddComponent<RectTransform>();
  // With both anchors on one point the rect does not stretch with its parent, so sizeDelta is its
  // plain size. The shared pivot makes anchor (1, 0) lay corner on corner at the bottom right.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return *o;
}

GameObject& Fill(GameObject& parent, const std::string& name, Vec2 offsetMin, Vec2 offsetMax) {
  GameObject* o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
  o->AddComponent<RectTransform>()->Stretch(offsetMin, offsetMax);
  return *o;
}

Image& Box(GameObject& object, const Vec4& color, float cornerRadius, bool catchesTaps) {
  auto* image = object.AddComponent<Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  image->raycastTarget = catchesTaps;
  return *image;
}

Text& Label(GameObject& object, const std::string& text, int size, const Vec4& color,
            TextAnchor alignment, bool bold) {
  auto* label = object.AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  label->font = bold ? theme::kFontBold : theme::kFont;
  // A label lets taps through to the box beneath it, which LabelButton relies on.
  label->raycastTarget = false;
  return *label;
}

Button& LabelButton(GameObject& parent, const std::string& name, const std::string& label,
                    Vec2 anchor, Vec2 position, Vec2 size, const Vec4& color,
                    std::function<void()> onClick) {
  GameObject& o = Place(parent, name, anchor, position, size);
  Box(o, color, theme::kSmallRadius, true);
  auto* button = o.AddComponent<Button>();
  button->onClick.AddListener(std::move(onClick));
  // A caption wider than the button runs past its edges instead of wrapping.
  Label(Fill(o, "Label"), label, theme::kCaption + 4, theme::kAccentText, TextAnchor::MiddleCenter,
        true)
      .horizontalOverflow = HorizontalWrapMode::Overflow;
  return *button;
}

}  // namespace pt::quest_ui
