/*
 * Assembles widgets from child objects that take over their parent's layer. Box makes the rect and
 * its image, Label makes a text stretched over its parent, and PushButton combines the two by
 * putting a label inside a box that catches taps.
 */
#include "engine/ui/WidgetFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

namespace pt::widgets {

GameObject* Box(GameObject& parent, const std::string& name, const Place& place, const Vec4& color,
                float cornerRadius, bool catchesTaps) {
  GameObject* o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
  o->SetLayer(parent.Layer());
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = place.anchorMin;
  rt->anchorMax = place.anchorMax;
  rt->pivot = place.pivot;
  rt->anchoredPosition = place.position;
  // With both anchors at one point this is the size itself; with spread anchors it is added to the
  // span between them, so Fill(10) passes -20 and a 300-wide parent gives 280.
  rt->sizeDelta = place.size;
  auto* image = o->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  image->raycastTarget = catchesTaps;
  return o;
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, int size,
            const Vec4& color, bool bold, TextAnchor alignment) {
  GameObject* o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
  o->SetLayer(parent.Layer());
  o->AddComponent<RectTransform>()->Stretch();
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->font = bold ? theme::kFontBold : theme::kFont;
  t->alignment = alignment;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  // The label lies on top of a button's box and would otherwise be the topmost hit in its place.
  t->raycastTarget = false;
  return t;
}

GameObject* PushButton(GameObject& parent, const std::string& name, const std::string& text,
                       const Place& place, const Vec4& color, const Vec4& textColor,
                       std::function<void()> onClick, int textSize) {
  GameObject* o = Box(parent, name, place, color, theme::kCornerRadius, true);
  o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
  Label(*o, "Label", text, textSize, textColor, true);
  return o;
}

}  // namespace pt::widgets
