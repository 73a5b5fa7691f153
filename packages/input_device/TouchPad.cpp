#include "packages/input_device/TouchPad.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "packages/input_device/OnScreenButton.h"
#include "packages/input_device/OnScreenStick.h"

namespace pt {

namespace {

struct ButtonPlace {
  Vec2 position;  // from the lower-right corner, UI units
  float size;
  Vec4 color;
};
// The thumb rests on button 1; the others sit around it within reach.
const ButtonPlace kPlaces[4] = {
    {{-150, 150}, 1.15f * theme::kActionButton, theme::kAccent},
    {{-330, 110}, theme::kActionButton, theme::kDanger},
    {{-120, 335}, theme::kActionButton, theme::kWater},
    {{-295, 285}, theme::kActionButton, theme::kGood},
};

RectTransform* Place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = Vec2(0.5f);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace

void TouchPad::Reflect(TypeBuilder<TouchPad>& t) {
  t.Field("labels", &TouchPad::labels);
}
PT_REGISTER_COMPONENT(TouchPad);

void TouchPad::Awake() {
  if (GetGameObject().GetComponentInChildren<OnScreenControl>(true)) return;
  Build(GetGameObject(), labels);
}

void TouchPad::Build(GameObject& panel, const std::vector<std::string>& labels) {
  Engine& engine = panel.GetEngine();
  RectTransform* area = panel.GetComponent<RectTransform>();
  if (!area) area = panel.AddComponent<RectTransform>();
  area->Stretch();

  GameObject* stick = engine.CreateObject("Stick", &panel.GetTransform());
  float s = theme::kStickSize;
  Place(*stick, Vec2(0, 0), Vec2(70 + s * 0.5f, 60 + s * 0.5f), Vec2(s));
  stick->AddComponent<OnScreenStick>();

  for (int i = 0; i < 4; ++i) {
    const ButtonPlace& p = kPlaces[i];
    GameObject* b = engine.CreateObject("Button" + std::to_string(i + 1), &panel.GetTransform());
    Place(*b, Vec2(1, 0), p.position, Vec2(p.size));
    auto* button = b->AddComponent<OnScreenButton>();
    button->button = i + 1;
    button->color = p.color;
    GameObject* label = engine.CreateObject("Label", &b->GetTransform());
    RectTransform* lr = label->AddComponent<RectTransform>();
    lr->Stretch();
    auto* text = label->AddComponent<OnScreenLabel>();
    text->text = i < static_cast<int>(labels.size()) ? labels[i] : std::to_string(i + 1);
    text->font = theme::kFontBold;
    text->fontSize = theme::kCaption + 4;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->color = theme::kAccentText;
    text->raycastTarget = false;
  }
}

}  // namespace pt
