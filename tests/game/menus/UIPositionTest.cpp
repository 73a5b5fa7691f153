/*
 * Checks where a UI element is placed for a given screen, safe area, anchor and banner height. The
 * first test calls the position formulas directly with screen sizes, in units where the shorter
 * side is 480. The second runs two anchored corners on a real canvas and compares their boxes with
 * the safe area. The banner height counts only upright, and hiding the banner clears it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/UIPosition.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using pt::Vec2;
using pt::Vec3;

TEST(UIPositionTest, PlacementFollowsTheScreenTheSafeAreaAndTheBanner) {
  UIPosition p;
  p.Offset = Vec3(10, 20, 3);
  // 1080 pixels are 480 units, so one unit is 2.25 pixels and 1920 pixels are 853.33 units.
  const float v = 1920.0f / (1080.0f / 480.0f);  // 853.33 units wide
  // The plain position starts from the left edge: -426.67 + 10 = -416.67.
  EXPECT_NEAR(p.PlainPosition(1920, 1080, 1920, 1080).x, -v * 0.5f + 10, 1e-3f);
  EXPECT_NEAR(p.PlainPosition(1920, 1080, 1920, 1080).y, 20, 1e-3f);
  // A safe area 1800 pixels wide: the left edge moves right by v / 16 = 53.33 units.
  EXPECT_NEAR(p.PlainPosition(1920, 1080, 1800, 1080).x - p.PlainPosition(1920, 1080, 1920, 1080).x,
              53.333f, 1e-3f);
  p.bannerHight = 50;
  // Upright the height is 853.33 units, so the top is at 426.667; the offset adds 20 and the
  // banner takes 50, which gives 396.667.
  EXPECT_NEAR(p.PlainPosition(1080, 1920, 1080, 1920).y, 426.667f + 20 - 50, 1e-3f);
  EXPECT_FLOAT_EQ(p.PlainPosition(1080, 1920, 1080, 1920).z, 3);

  // Anchors pick the edge the offset is added to: 0 and 1 are the two edges, 0.5 or a stretch from
  // 0 to 1 the centre. An unknown anchor gives 0 without the offset. The banner height is still 50
  // here, so these rows also show that landscape leaves it out.
  struct Case {
    Vec2 anchorMin, anchorMax;
    float x, y;  // landscape 1920 x 1080, full safe area, banner ignored
  } cases[] = {
      {Vec2(0, 1), Vec2(0, 1), -v * 0.5f + 10, 240 + 20},
      {Vec2(1, 1), Vec2(1, 1), v * 0.5f + 10, 240 + 20},
      {Vec2(0.5f, 0), Vec2(0.5f, 0), 10, 20 - 240},
      {Vec2(0.5f, 0), Vec2(0.5f, 1), 10, 20},
      {Vec2(0.25f, 0.3f), Vec2(0.25f, 0.3f), 0, 0},  // only 0, 0.5 and 1 are known
  };
  for (const Case& c : cases) {
    Vec3 got = p.CanvasPosition(1920, 1080, 1920, 1080, c.anchorMin, c.anchorMax);
    EXPECT_NEAR(got.x, c.x, 1e-3f) << c.anchorMin.x;
    EXPECT_NEAR(got.y, c.y, 1e-3f) << c.anchorMin.y;
  }
  // Upright: x by the anchor, y below the banner whatever the anchors.
  Vec3 upright = p.CanvasPosition(1080, 1920, 1080, 1920, Vec2(1, 0), Vec2(1, 0));
  EXPECT_NEAR(upright.x, 240 + 10, 1e-3f);
  // The anchors ask for the bottom edge, yet y is the same as for the plain position above.
  EXPECT_NEAR(upright.y, 426.667f + 20 - 50, 1e-3f);
}

TEST(UIPositionTest, TopCornersStayInsideTheSafeAreaAndTheBannerHeightGoesForGood) {
  pt::test::UIFixture ui;
  // The inset is on the left alone, as 80 + 1200 reaches the right edge of a 1280-pixel screen.
  ui.engine.App().SetSafeArea(pt::Rect{80, 0, 1200, 720});
  auto* scaler = ui.canvasObject->AddComponent<pt::CanvasScaler>();
  scaler->uiScaleMode = pt::ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vec2(1280, 720);
  // Scaling by height makes one unit one pixel at 720, so the expected boxes can be read as
  // pixels.
  scaler->matchWidthOrHeight = 1;
  auto* left =
      ui.AddRect("TopLeft", nullptr, Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(0), Vec2(300, 90));
  auto* right =
      ui.AddRect("TopRight", nullptr, Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(0), Vec2(300, 90));
  // The offsets point inwards, +16 for the left corner and -16 for the right, so both end 80 + 16
  // = 96 from their edge.
  for (auto [rect, dx] : {std::pair{left, 16.0f}, std::pair{right, -16.0f}}) {
    auto* place = rect->GetGameObject().AddComponent<UIPosition>();
    place->CurrentUIType = UIPosition::UIType::Canvas;
    place->UIWidth = 720;
    place->Offset = Vec3(dx, -16, 0);
    place->ContainerCanvas = rect;
  }
  ui.Frame();
  ui.Frame();
  EXPECT_EQ(PlayerPrefsKey::SafeArea, (pt::Rect{80, 0, 1200, 720}));
  pt::ui::Box l = left->WorldBox(), r = right->WorldBox();
  EXPECT_NEAR(l.min.x, 96, 0.01f);
  // The top edge is at 720 - 16 = 704; the safe area takes nothing from the height.
  EXPECT_NEAR(l.Max().y, 704, 0.01f);
  EXPECT_NEAR(r.Max().x, 1280 - 96, 0.01f);  // the whole inset counts on each side
  EXPECT_NEAR(r.Max().y, 704, 0.01f);

  auto* place = left->GetGameObject().GetComponent<UIPosition>();
  place->bannerHight = 40;
  place->OnBannerHide();
  place->OnBannerShow();
  // The height of 40 does not come back when the banner is shown again after a hide.
  EXPECT_FLOAT_EQ(place->bannerHight, 0);
}

}  // namespace
