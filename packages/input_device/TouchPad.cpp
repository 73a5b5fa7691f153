#include "packages/input_device/TouchPad.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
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

// The stick's place, from the lower-left corner, UI units.
const Vec2 kStickMargin{70, 60};
constexpr float kGap = 40;  // between the stick and the nearest button, side by side or above
// The smallest the controls are drawn on a narrow screen (a 128-unit button stays well over
// 7 mm on a phone).
constexpr float kMinScale = 0.75f;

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
  built_ = true;
}

void TouchPad::LayoutChildren() {
  if (!built_) return;
  RectTransform* area = RectTransform::Of(GetGameObject());
  if (!area) return;
  // How far the arc reaches left of the right edge and down, and where the stick ends.
  float reach = 0, lowest = 1e9f;
  for (const ButtonPlace& p : kPlaces) {
    reach = std::max(reach, -p.position.x + p.size * 0.5f);
    lowest = std::min(lowest, p.position.y - p.size * 0.5f);
  }
  const float s = theme::kStickSize;
  // Too narrow for both side by side at full size: smaller controls, down to kMinScale; below
  // that the arc rises above the stick instead.
  const float needed = kStickMargin.x + s + kGap + reach;
  const float scale = std::clamp(area->Size().x / needed, kMinScale, 1.0f);
  const bool fits = area->Size().x >= needed * scale;
  const float lift = fits ? 0 : std::max(0.0f, (kStickMargin.y + s + kGap - lowest) * scale);
  if (Transform* stick = GetTransform().Find("Stick"))
    if (RectTransform* rt = RectTransform::Of(stick->GetGameObject())) {
      rt->anchoredPosition = (kStickMargin + Vec2(s * 0.5f)) * scale;
      rt->sizeDelta = Vec2(s * scale);
    }
  for (int i = 0; i < 4; ++i) {
    Transform* b = GetTransform().Find("Button" + std::to_string(i + 1));
    RectTransform* rt = b ? RectTransform::Of(b->GetGameObject()) : nullptr;
    if (!rt) continue;
    rt->anchoredPosition = kPlaces[i].position * scale + Vec2(0, lift);
    rt->sizeDelta = Vec2(kPlaces[i].size * scale);
  }
}

void TouchPad::Build(GameObject& panel, const std::vector<std::string>& labels) {
  Engine& engine = panel.GetEngine();
  RectTransform* area = panel.GetComponent<RectTransform>();
  if (!area) area = panel.AddComponent<RectTransform>();
  area->Stretch();
  if (!panel.GetComponent<SafeArea>()) panel.AddComponent<SafeArea>();

  GameObject* stick = engine.CreateObject("Stick", &panel.GetTransform());
  float s = theme::kStickSize;
  Place(*stick, Vec2(0, 0), kStickMargin + Vec2(s * 0.5f), Vec2(s));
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
