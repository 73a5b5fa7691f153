/*
 * Converts the screen and safe-area sizes from pixels to UI units and moves one container to the
 * matching edge. Start stores the safe area first, because both setters read it from
 * PlayerPrefsKey; after that, each banner event runs the placement again with the current
 * bannerHight. The arithmetic sits in two const methods that take all screen sizes as arguments,
 * and the setters only feed them and apply the result.
 */
#include "game/ui/UIPosition.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(UIPosition);

void UIPosition::Reflect(pt::TypeBuilder<UIPosition>& t) {
  using U = UIPosition;
  t.Field("CurrentUIType", &U::CurrentUIType)
      .Field("UIWidth", &U::UIWidth)
      .Field("UIHight", &U::UIHight)
      .Field("Offset", &U::Offset)
      .Field("bannerAdapt", &U::bannerAdapt)
      .Field("ContainerPlain", &U::ContainerPlain)
      .Field("ContainerCanvas", &U::ContainerCanvas)
      .Field("isLandscapeLeft", &U::isLandscapeLeft)
      .Field("bannerHight", &U::bannerHight)
      .ReadOnly("SetVec",
                [](const U& u, pt::DumpContext&) {
                  return pt::Json::array({u.SetVec.x, u.SetVec.y, u.SetVec.z});
                })
      .Method("SetPlain", &U::SetPlain)
      .Method("SetCanvas", &U::SetCanvas)
      .Method("OnBannerShow", &U::OnBannerShow)
      .Method("OnBannerHide", &U::OnBannerHide);
}

namespace {

struct Screen {
  bool landscape;
  float V;  // the long side in UI units
  float u;  // unsafe fraction of the long side
};

// The short side always spans uiWidth units, which fixes the pixels per unit. For 2160 x 1080 with
// uiWidth 480 that is 2.25, so V = 960; a safe width of 2052 gives u = 108 / 2160 = 0.05. A square
// screen counts as upright.
Screen Measure(float W, float H, float safeW, float safeH, float uiWidth) {
  Screen s;
  s.landscape = W > H;
  if (s.landscape) {
    s.V = W / (H / uiWidth);
    s.u = (W - safeW) / W;
  } else {
    s.V = H / (W / uiWidth);
    s.u = (H - safeH) / H;
  }
  return s;
}

}  // namespace

void UIPosition::Start() {
  PlayerPrefsKey::SafeArea = GetEngine().App().SafeArea();
  if (bannerAdapt) pt::Log::Info("-----------bannerHight = " + std::to_string(bannerHight));
  Place();
}

void UIPosition::Place() {
  if (CurrentUIType == UIType::Canvas)
    SetCanvas();
  else
    SetPlain();
}

// The origin is the screen centre, so an edge lies V / 2 away. With V = 960 and u = 0.05,
// landscape gives x = 48 - 480 = -432, and upright gives y = (960 - 96) / 2 = 432 before the
// banner is taken off. The whole unsafe length is charged to that one edge.
pt::Vec3 UIPosition::PlainPosition(float W, float H, float safeW, float safeH) const {
  const Screen s = Measure(W, H, safeW, safeH, UIWidth);
  if (s.landscape) return {s.V * s.u - s.V * 0.5f + Offset.x, Offset.y, Offset.z};
  return {Offset.x, (s.V - s.V * s.u * 2) * 0.5f + Offset.y - bannerHight, Offset.z};
}

pt::Vec3 UIPosition::CanvasPosition(float W, float H, float safeW, float safeH, pt::Vec2 anchorMin,
                                    pt::Vec2 anchorMax) const {
  const Screen s = Measure(W, H, safeW, safeH, UIWidth);
  const float V = s.V, u = s.u;
  pt::Vec3 p{0, 0, Offset.z};
  if (s.landscape) {
    // The anchors are compared exactly with 0, 0.5 and 1; for another value the coordinate stays 0
    // and even Offset is not added.
    if (anchorMin.x == 0)
      p.x = V * u + Offset.x - V * 0.5f;
    else if (anchorMin.x == 0.5f)
      p.x = V * u + Offset.x;
    else if (anchorMin.x == 1)
      p.x = V * 0.5f + Offset.x - V * u;
    if (anchorMin.y == 0 && anchorMax.y == 0)
      p.y = Offset.y - UIWidth * 0.5f;
    else if ((anchorMin.y == 0 && anchorMax.y == 1) || anchorMin.y == 0.5f)
      p.y = Offset.y;
    else if (anchorMin.y == 1)
      p.y = UIWidth * 0.5f + Offset.y;
    return p;
  }
  if (anchorMin.x == 0)
    p.x = Offset.x - UIWidth * 0.5f;
  else if (anchorMin.x == 0.5f)
    p.x = Offset.x;
  else if (anchorMin.x == 1)
    p.x = UIWidth * 0.5f + Offset.x;
  // Upright screens ignore the vertical anchors: the container goes to the top edge, below the
  // unsafe part and the banner.
  p.y = (V - V * u * 2) * 0.5f + Offset.y - bannerHight;
  return p;
}

void UIPosition::SetPlain() {
  pt::Transform* container = ContainerPlain.Get();
  if (!container) return;
  const pt::Application& app = GetEngine().App();
  const pt::Rect& safe = PlayerPrefsKey::SafeArea;
  container->SetLocalPosition(PlainPosition(static_cast<float>(app.ScreenWidth()),
                                            static_cast<float>(app.ScreenHeight()), safe.width,
                                            safe.height));
}

void UIPosition::SetCanvas() {
  pt::RectTransform* container = ContainerCanvas.Get();
  if (!container) return;
  // The canvas must have its scaled size before a local position is turned into anchors.
  GetEngine().GetService<pt::UISystem>().Layout();
  const pt::Application& app = GetEngine().App();
  const pt::Rect& safe = PlayerPrefsKey::SafeArea;
  const pt::Vec3 p =
      CanvasPosition(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()),
                     safe.width, safe.height, container->anchorMin, container->anchorMax);
  // Only landscape results are recorded, so on an upright screen SetVec keeps its earlier value.
  if (app.ScreenWidth() > app.ScreenHeight()) SetVec = p;
  container->SetLocalPosition(p);
}

void UIPosition::OnBannerShow() {
  pt::Log::Info("-------OnBannerShow-----");
  Place();
}

void UIPosition::OnBannerHide() {
  // Cleared before Place so that the container moves back up by the banner's height. It stays 0
  // until something sets it again.
  bannerHight = 0;
  pt::Log::Info("-------OnBannerHide-----");
  Place();
}
