#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/state/UIBob.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(UIBobTest, SwaysAboutTheLaidOutPlace) {
  pt::Engine engine{pt::test::HeadlessConfig()};
  pt::GameObject* tail = engine.CreateObject("Tail");
  auto* rect = tail->AddComponent<pt::RectTransform>();
  rect->anchoredPosition = pt::Vec2(100, -30);
  auto* bob = tail->AddComponent<UIBob>();
  bob->amplitude = pt::Vec2(8, 2);
  bob->period = 0.4f;   // 12 frames
  engine.Frame();       // starts here
  engine.RunFrames(3);  // a quarter sway: the far end
  EXPECT_NEAR(rect->anchoredPosition.x, 108, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition.y, -28, 1e-3);
  engine.RunFrames(6);  // three quarters: the other end
  EXPECT_NEAR(rect->anchoredPosition.x, 92, 1e-3);
  engine.RunFrames(3);  // back home after a full sway
  EXPECT_NEAR(rect->anchoredPosition.x, 100, 1e-3);
}

}  // namespace
