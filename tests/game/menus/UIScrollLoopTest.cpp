#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/UIScrollLoop.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using pt::Vec2;

// A list of `cells` cells of 100 x 80 with spacing 10 in a view of 320 x 250, on a plain
// canvas (one unit a pixel). Vertical lists have 3 columns, horizontal ones 3 rows.
class ScrollLoopWorld {
 public:
  ScrollLoopWorld(int cells, int amount, bool vertical = true, int minAmount = -1) {
    auto* viewRect = ui.AddRect("List", nullptr, Vec2(0, 1), Vec2(0, 1), Vec2(0, 1),
                                Vec2(100, -100), Vec2(320, 250));
    view = viewRect->GetGameObject().AddComponent<pt::ScrollRect>();
    view->movementType = pt::ScrollRect::MovementType::Unrestricted;
    view->inertia = false;
    view->horizontal = !vertical;
    view->vertical = vertical;
    auto* viewport = ui.AddRect("Viewport", &viewRect->GetTransform(), Vec2(0), Vec2(1), Vec2(0, 1),
                                Vec2(0), Vec2(0));
    content = ui.AddRect("Content", &viewport->GetTransform(), Vec2(0, 1), Vec2(0, 1), Vec2(0, 1),
                         Vec2(0), Vec2(320, 250));
    view->content = content;
    view->viewport = viewport;
    grid = content->GetGameObject().AddComponent<pt::GridLayoutGroup>();
    grid->cellSize = Vec2(100, 80);
    grid->spacing = Vec2(10, 10);
    grid->constraint = vertical ? pt::GridLayoutGroup::Constraint::FixedColumnCount
                                : pt::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 3;
    // A horizontal list fills columns first, so its first three cells are one column.
    if (!vertical) grid->startAxis = pt::GridLayoutGroup::Axis::Vertical;
    auto* fitter = content->GetGameObject().AddComponent<pt::ContentSizeFitter>();
    (vertical ? fitter->verticalFit : fitter->horizontalFit) =
        pt::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < cells; ++i)
      ui.AddRect("Cell" + std::to_string(i), &content->GetTransform(), Vec2(0, 1), Vec2(0, 1),
                 Vec2(0, 1), Vec2(0), Vec2(100, 80));
    loop = content->GetGameObject().AddComponent<UIScrollLoop>();
    loop->minAmount = minAmount < 0 ? cells : minAmount;
    loop->amount = amount;
    loop->updateChildrenCallback = [this](int index, pt::Transform& cell) {
      shown[cell.GetGameObject().Name()] = index;
      ++fills;
    };
    for (int i = 0; i < 3; ++i) ui.Frame();
  }

  // Moves the content by `delta` and lets the scroll view report it.
  void Scroll(Vec2 delta) {
    content->SetAnchoredPosition(content->anchoredPosition + delta);
    ui.Frame();
  }
  pt::GameObject& Cell(int i) {
    return content->GetTransform().Find("Cell" + std::to_string(i))->GetGameObject();
  }
  bool Active(int i) {
    return content->GetTransform().Find("Cell" + std::to_string(i))->GetGameObject().ActiveSelf();
  }
  std::string ChildName(int sibling) {
    return content->GetTransform().Children()[static_cast<size_t>(sibling)]->GetGameObject().Name();
  }

  pt::test::UIFixture ui;
  pt::ScrollRect* view = nullptr;
  pt::RectTransform* content = nullptr;
  pt::GridLayoutGroup* grid = nullptr;
  UIScrollLoop* loop = nullptr;
  std::map<std::string, int> shown;
  int fills = 0;
};

TEST(UIScrollLoopTest, FewerItemsThanCellsHideTheRestAndDropEmptyRows) {
  ScrollLoopWorld w(12, 7);
  ASSERT_TRUE(w.loop->hasInit);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w.Active(i), i < 7) << "cell " << i;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w.shown["Cell" + std::to_string(i)], i);
  EXPECT_EQ(w.loop->realIndex, 11);
  // Four rows of 80 with spacing 10 (350), less one row of 90: (12 - 7) / 3 = 1.
  EXPECT_FLOAT_EQ(w.loop->gridLayoutSize.y, 350);
  EXPECT_FLOAT_EQ(w.content->Size().y, 260);
  EXPECT_FALSE(w.grid->IsEnabled());
}

TEST(UIScrollLoopTest, RowsMoveDownAndBackOneAtATime) {
  ScrollLoopWorld w(12, 40);
  w.Scroll(Vec2(0, 50));  // the first row is still partly in view
  EXPECT_EQ(w.loop->realIndex, 11);
  w.Scroll(Vec2(0, 40));  // its bottom edge reaches the view's top: cells 0-2 go below
  EXPECT_EQ(w.loop->realIndex, 14);
  EXPECT_EQ(w.ChildName(11), "Cell2");
  EXPECT_EQ(w.ChildName(0), "Cell3");
  EXPECT_EQ(w.shown["Cell0"], 12);
  EXPECT_EQ(w.shown["Cell1"], 13);
  EXPECT_EQ(w.shown["Cell2"], 14);
  EXPECT_FLOAT_EQ(w.Cell(0).GetComponent<pt::RectTransform>()->anchoredPosition.y, -360);
  EXPECT_FLOAT_EQ(w.content->Size().y, 440);
  // The report that follows the content's growth moved nothing back.
  w.ui.Frame();
  EXPECT_EQ(w.loop->realIndex, 14);

  // A fling far down still moves one row per report.
  w.Scroll(Vec2(0, 900));
  EXPECT_EQ(w.loop->realIndex, 17);

  // Back to the top: each report brings one row back to the front.
  w.Scroll(Vec2(0, -990));
  EXPECT_EQ(w.loop->realIndex, 14);
  for (int i = 0; i < 5 && w.loop->realIndex > 11; ++i) w.Scroll(Vec2(0, -1));
  EXPECT_EQ(w.loop->realIndex, 11);
  EXPECT_EQ(w.ChildName(0), "Cell0");
  EXPECT_EQ(w.shown["Cell0"], 0);
  EXPECT_EQ(w.shown["Cell1"], 1);
  EXPECT_EQ(w.shown["Cell2"], 2);
  EXPECT_FLOAT_EQ(w.Cell(0).GetComponent<pt::RectTransform>()->anchoredPosition.y, 0);
}

TEST(UIScrollLoopTest, CellsPastTheLastItemAreHidden) {
  ScrollLoopWorld w(12, 13);
  w.Scroll(Vec2(0, 90));
  EXPECT_EQ(w.loop->realIndex, 14);
  EXPECT_TRUE(w.Active(0));
  EXPECT_EQ(w.shown["Cell0"], 12);
  EXPECT_FALSE(w.Active(1));
  EXPECT_FALSE(w.Active(2));
  // No items remain: scrolling on changes nothing.
  w.Scroll(Vec2(0, 200));
  EXPECT_EQ(w.loop->realIndex, 14);
}

TEST(UIScrollLoopTest, FewerCellsThanMinAmountNeverRecycle) {
  ScrollLoopWorld w(9, 40, true, 12);
  const int fills = w.fills;
  w.Scroll(Vec2(0, 300));
  EXPECT_EQ(w.loop->realIndex, 8);
  EXPECT_EQ(w.fills, fills);
}

TEST(UIScrollLoopTest, HorizontalListsRecycleColumns) {
  ScrollLoopWorld w(12, 40, false);
  w.Scroll(Vec2(-110, 0));
  EXPECT_EQ(w.loop->realIndex, 14);
  EXPECT_EQ(w.shown["Cell0"], 12);
  EXPECT_FLOAT_EQ(w.Cell(0).GetComponent<pt::RectTransform>()->anchoredPosition.x, 440);
  w.Scroll(Vec2(110, 0));
  EXPECT_EQ(w.loop->realIndex, 11);
  EXPECT_EQ(w.shown["Cell0"], 0);
}

TEST(UIScrollLoopTest, SetAmountStartsOverAndZeroConstraintAddsNoEmptyLines) {
  ScrollLoopWorld w(12, 40);
  w.Scroll(Vec2(0, 90));
  ASSERT_EQ(w.loop->realIndex, 14);
  w.loop->SetAmount(5);
  w.ui.Frame();
  w.ui.Frame();
  EXPECT_EQ(w.loop->realIndex, 11);
  EXPECT_EQ(w.ChildName(0), "Cell0");
  EXPECT_EQ(w.shown["Cell0"], 0);
  EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w.Active(i), i < 5) << "cell " << i;
  EXPECT_FLOAT_EQ(w.content->Size().y, 350 - 2 * 90);

  w.grid->constraintCount = 0;
  w.loop->SetAmount(1);
  w.ui.Frame();
  w.ui.Frame();
  EXPECT_FLOAT_EQ(w.content->Size().y, 350);
}

TEST(UIScrollLoopTest, DestroyedListStopsListening) {
  ScrollLoopWorld w(12, 40);
  EXPECT_EQ(w.view->onValueChanged.ListenerCount(), 1u);
  w.ui.engine.Destroy(w.loop);
  w.ui.Frame();
  EXPECT_EQ(w.view->onValueChanged.ListenerCount(), 0u);
  w.Scroll(Vec2(0, 90));  // nothing left to call
}

}  // namespace
