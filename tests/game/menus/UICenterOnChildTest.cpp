/*
 * Checks a carousel that settles a scroll view on whole pages. Page positions are normalized
 * scroll values spread from 0 to 1, and a drag's end picks the nearest one. Arrows and drags
 * report the page through a callback, while setting it from code does not. The view then glides
 * towards the chosen page frame by frame, so the page index changes at once and the scroll
 * position follows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/UICenterOnChild.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using pt::Vec2;

// A horizontal carousel of `pages` pages of 400 x 300 in a view of the same size.
class Carousel {
 public:
  // `inactive` is the index of a page to switch off, -1 for none.
  explicit Carousel(int pages, int inactive = -1) {
    auto* viewRect = ui.AddRect("Carousel", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0),
                                Vec2(400, 300));
    view = viewRect->GetGameObject().AddComponent<pt::ScrollRect>();
    view->vertical = false;
    // Without inertia only the test and the carousel's glide move the view, so positions can be
    // computed exactly.
    view->inertia = false;
    view->movementType = pt::ScrollRect::MovementType::Clamped;
    auto* viewport = ui.AddRect("Viewport", &viewRect->GetTransform(), Vec2(0), Vec2(1), Vec2(0, 1),
                                Vec2(0), Vec2(0));
    // The content is as wide as all pages, so n pages scroll over n - 1 widths and lie 1 / (n - 1)
    // apart: 0.25 for five. With no pages it keeps the width of one, so it is never empty.
    auto* content = ui.AddRect("Pages", &viewport->GetTransform(), Vec2(0, 0), Vec2(0, 1),
                               Vec2(0, 1), Vec2(0), Vec2(400.0f * std::max(pages, 1), 0));
    view->content = content;
    view->viewport = viewport;
    for (int i = 0; i < pages; ++i) {
      auto* page = ui.AddRect("Area" + std::to_string(i), &content->GetTransform(), Vec2(0, 1),
                              Vec2(0, 1), Vec2(0, 1), Vec2(400.0f * i, 0), Vec2(400, 300));
      // Switched off before the carousel is added, so the page is already inactive when pages are
      // collected.
      if (i == inactive) page->GetGameObject().SetActive(false);
    }
    carousel = viewRect->GetGameObject().AddComponent<UICenterOnChild>();
    carousel->UIGrid = &content->GetTransform();
    carousel->onCenterChildrenCallback.AddListener([this](int i) { told.push_back(i); });
    ui.Frame();
  }
  // A drag released with the view at `position`.
  void ReleaseAt(float position) {
    pt::PointerEventData e;
    // The position is set between begin and end, as in a real drag; the end alone chooses the
    // page.
    carousel->OnBeginDrag(e);
    view->SetHorizontalNormalizedPosition(position);
    carousel->OnEndDrag(e);
  }

  pt::test::UIFixture ui;
  pt::ScrollRect* view = nullptr;
  UICenterOnChild* carousel = nullptr;
  std::vector<int> told;
};

TEST(UICenterOnChildTest, PagesSpreadEvenlyAndADragSettlesOnTheNearest) {
  Carousel c(5);
  EXPECT_EQ(c.carousel->pageArray, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(c.carousel->GetTotalPages(), 5);
  struct Case {
    // 0.375 lies exactly between 0.25 and 0.5 and goes to the lower page. 0.38 is 0.13 from page 1
    // and 0.12 from page 2, so page 2 wins.
    float released;
    int page;
  } cases[] = {{0.375f, 1}, {0.38f, 2}, {0.9f, 4}, {0.1f, 0}, {0.1f, 0}};
  std::vector<int> expected;
  for (const Case& r : cases) {
    c.ReleaseAt(r.released);
    EXPECT_EQ(c.carousel->GetCurrentPageIndex(), r.page) << r.released;
    expected.push_back(r.page);  // told every time, also when the page stays
  }
  EXPECT_EQ(c.told, expected);
}

TEST(UICenterOnChildTest, ArrowsStepWithinThePagesAndTheViewGlidesThere) {
  Carousel c(5);
  c.carousel->ToLeft();
  EXPECT_TRUE(c.told.empty());
  // Six presses from page 0 make only four steps; the presses at the last page change nothing and
  // report nothing.
  for (int i = 0; i < 6; ++i) c.carousel->ToRight();
  EXPECT_EQ(c.told, (std::vector<int>{1, 2, 3, 4}));
  // A frame of 1/30 s covers 8/30 of the way; the view reaches the last page.
  c.ui.Frame();
  EXPECT_NEAR(c.view->HorizontalNormalizedPosition(), 8.0f / 30, 1e-3f);
  // Each frame leaves 22/30 of the remaining way, so after 60 frames the rest is far below the
  // tolerance.
  for (int i = 0; i < 60; ++i) c.ui.Frame();
  EXPECT_NEAR(c.view->HorizontalNormalizedPosition(), 1, 1e-3f);
  // Set from code: no callback, and a page outside the list is clamped.
  c.carousel->SetCurrentPageIndex(1);
  c.carousel->SetCurrentPageIndex(-3);
  EXPECT_EQ(c.carousel->GetCurrentPageIndex(), 0);
  c.carousel->SetCurrentPageIndex(12);
  EXPECT_EQ(c.carousel->GetCurrentPageIndex(), 4);
  EXPECT_EQ(c.told.size(), 4u);
}

TEST(UICenterOnChildTest, ALongFrameJumpsToTheTarget) {
  Carousel c(5);
  c.carousel->SetCurrentPageIndex(2);
  c.ui.engine.GetTime().SetTimeScale(4);  // frames of 4/30 s: t = 8 x 0.133 clamps to 1
  c.ui.Frame();
  // Unclamped, t would be 1.067 and the view would overshoot to about 0.533.
  EXPECT_NEAR(c.view->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST(UICenterOnChildTest, InactiveChildrenAreNoPagesAndFewPagesDoNoHarm) {
  Carousel c(4, 1);
  EXPECT_EQ(c.carousel->GetTotalPages(), 3);
  // `items` holds only active pages, so its indices are not child indices: with Area1 off, index 1
  // is Area2.
  EXPECT_EQ(c.carousel->items[1]->GetGameObject().Name(), "Area2");

  Carousel one(1);
  // With one page the spacing 1 / (n - 1) would divide by zero, so its position must come out as a
  // plain 0.
  EXPECT_EQ(one.carousel->pageArray, std::vector<float>{0});
  one.ReleaseAt(0.7f);
  one.carousel->ToRight();
  EXPECT_EQ(one.carousel->GetCurrentPageIndex(), 0);
  // The single report comes from the drag; the arrow has nowhere to go and adds none.
  EXPECT_EQ(one.told, std::vector<int>{0});

  Carousel none(0);
  // With no pages each call must return without touching the empty list, and the index stays 0.
  none.ReleaseAt(0.5f);
  none.carousel->ToLeft();
  none.carousel->ToRight();
  none.carousel->SetCurrentPageIndex(2);
  EXPECT_TRUE(none.told.empty());
  EXPECT_EQ(none.carousel->GetCurrentPageIndex(), 0);
}

}  // namespace
