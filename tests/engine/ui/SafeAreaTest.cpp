// A rect kept inside the screen's safe area: stretched sides pulled in, fixed-size rects moved
// just far enough, the designed place restored when the safe area grows again.
#include <gtest/gtest.h>

#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UITestSupport.h"

namespace pt {
namespace {

struct Case {
  const char* name;
  Vec2 anchorMin, anchorMax, position, size;
  Rect safe;
  ui::Box expected;  // screen box, pixels from the bottom left
};

// A 1280x720 screen; the safe areas are a notch on the left with a home indicator, and one
// on the right with a top inset.
const Case kCases[] = {
    {"StretchedPanelIsInset",
     {0, 0},
     {1, 1},
     {0, 0},
     {0, 0},
     {100, 40, 1080, 680},
     {{100, 40}, {1080, 680}}},
    {"CornerButtonMovesInFromLeftAndBottom",
     {0, 0},
     {0, 0},
     {60, 30},
     {100, 40},
     {100, 40, 1080, 680},
     {{100, 40}, {100, 40}}},
    {"CornerButtonMovesInFromRightAndTop",
     {1, 1},
     {1, 1},
     {-60, -30},
     {100, 40},
     {0, 0, 1180, 690},
     {{1080, 650}, {100, 40}}},
    {"ButtonAlreadyInsideStays",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 40},
     {100, 40, 1080, 680},
     {{590, 340}, {100, 40}}},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class SafeAreaCases : public ::testing::TestWithParam<Case> {};

TEST_P(SafeAreaCases, KeepsTheRectInside) {
  const Case c = GetParam();
  test::UIFixture ui;
  RectTransform* rt =
      ui.AddRect("Widget", nullptr, c.anchorMin, c.anchorMax, Vec2(0.5f), c.position, c.size);
  rt->GetGameObject().AddComponent<SafeArea>();
  ui.engine.App().SetSafeArea(c.safe);
  ui.Frame();
  ui::Box box = rt->WorldBox();
  EXPECT_NEAR(box.min.x, c.expected.min.x, 0.01f);
  EXPECT_NEAR(box.min.y, c.expected.min.y, 0.01f);
  EXPECT_NEAR(box.size.x, c.expected.size.x, 0.01f);
  EXPECT_NEAR(box.size.y, c.expected.size.y, 0.01f);

  // The whole screen safe again (the phone turned): the designed place comes back.
  ui.engine.App().SetSafeArea({0, 0, 1280, 720});
  ui.Frame();
  EXPECT_EQ(rt->anchoredPosition, c.position);
  EXPECT_EQ(rt->sizeDelta, c.size);
}

INSTANTIATE_TEST_SUITE_P(Rects, SafeAreaCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeArea, ADesignChangedFromCodeIsKept) {
  test::UIFixture ui;
  RectTransform* rt =
      ui.AddRect("Widget", nullptr, Vec2(0), Vec2(0), Vec2(0.5f), Vec2(60, 30), Vec2(100, 40));
  rt->GetGameObject().AddComponent<SafeArea>();
  ui.engine.App().SetSafeArea({100, 40, 1080, 680});
  ui.Frame();
  rt->anchoredPosition = Vec2(400, 300);  // an animation moves it well inside
  ui.Frame();
  EXPECT_EQ(rt->anchoredPosition, Vec2(400, 300));
}

}  // namespace
}  // namespace pt
