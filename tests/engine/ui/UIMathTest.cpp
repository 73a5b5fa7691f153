/*
 * Pins the pure layout arithmetic of the UI with hand-computed numbers: placing a rect from
 * anchors and pivot, scaling a canvas to a screen, laying out grid cells, and converting between
 * scroll offsets and normalised positions. No engine or fixture is needed, since the functions get
 * their input as arguments. Several tests reuse one settings object from step to step, so a field
 * set earlier still holds later unless it is overwritten.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIMath.h"

namespace pt::ui {
namespace {

void ExpectVec(const Vec2& got, const Vec2& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

TEST(UIMath, PlaceRectAnchorsAndPivot) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 size, local;
  };
  // Parent 800x600 with a centred pivot: its rect spans (-400,-300)..(400,300).
  const Case cases[] = {
      {"centred fixed box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {100, 50},
       {0, 0}},
      {"bottom-left corner, pivot at its corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {100, 50},
       {-390, -280}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {780, 560},
       {0, 0}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}, {800, 80}, {0, 295}},
      {"right edge, pivot right",
       {1, 0.5f},
       {1, 0.5f},
       {1, 0.5f},
       {-8, 0},
       {60, 60},
       {60, 60},
       {392, 0}},
  };
  for (const Case& c : cases) {
    // Failures inside ExpectVec report the helper's own line, so the trace is what tells which
    // case broke.
    SCOPED_TRACE(c.what);
    // Size is the anchor span times the parent size plus sizeDelta, and the position is that of
    // the pivot, measured from the parent's pivot. For the top strip the width is 800 * 1 + 0 and
    // the height 600 * 0 + 80; its pivot lies 5 below the top edge at 300, giving y = 295.
    RectPlacement p = PlaceRect({800, 600}, {0.5f, 0.5f}, c.anchorMin, c.anchorMax, c.pivot,
                                c.anchored, c.sizeDelta);
    ExpectVec(p.size, c.size);
    ExpectVec(p.localPosition, c.local);
    // The inverse has to give back the anchored position that the placement started from.
    ExpectVec(AnchoredFromLocal({800, 600}, {0.5f, 0.5f}, c.anchorMin, c.anchorMax, c.pivot,
                                p.localPosition),
              c.anchored);
  }
}

TEST(UIMath, CanvasScaleModes) {
  ScalerSettings pixel;
  pixel.scaleFactor = 2;
  EXPECT_FLOAT_EQ(CanvasScale(pixel, {1280, 720}, 160), 2);

  ScalerSettings match;
  match.mode = ScaleMode::ScaleWithScreenSize;
  match.referenceResolution = {1280, 720};
  match.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(CanvasScale(match, {1920, 1080}, 160), 1.5f);
  match.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(CanvasScale(match, {2560, 720}, 160), 1.0f);
  // Half-way match of a screen twice as wide and equally high: 2^(0.5 * 1) = sqrt 2.
  match.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(CanvasScale(match, {2560, 720}, 160), 1.41421f, 1e-4f);
  match.matchMode = ScreenMatchMode::Expand;
  // Expand takes the smaller of the ratios 2 and 1, Shrink the larger. The 0.5 match left from
  // above would give 1.414, so it must be ignored in both modes.
  EXPECT_FLOAT_EQ(CanvasScale(match, {2560, 720}, 160), 1.0f);
  match.matchMode = ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(CanvasScale(match, {2560, 720}, 160), 2.0f);

  ScalerSettings physical;
  physical.mode = ScaleMode::ConstantPhysicalSize;
  physical.physicalUnit = PhysicalUnit::Inches;
  EXPECT_FLOAT_EQ(CanvasScale(physical, {1280, 720}, 160), 160);
  physical.physicalUnit = PhysicalUnit::Points;
  // A point is 1/72 inch, so 144 dots per inch make 2 pixels per point.
  EXPECT_FLOAT_EQ(CanvasScale(physical, {1280, 720}, 144), 2);
  // Unknown density falls back to the configured one.
  EXPECT_FLOAT_EQ(CanvasScale(physical, {1280, 720}, 0), 96.0f / 72.0f);
}

TEST(UIMath, GridPlacementForBothConstraints) {
  GridSettings g;
  g.cellSize = {100, 50};
  g.spacing = {10, 5};
  g.padding = {4, 0, 2, 0};
  g.constraint = GridConstraint::FixedColumnCount;
  g.constraintCount = 3;
  auto cells = GridCellOffsets(g, {500, 500}, 7);
  ASSERT_EQ(cells.size(), 7u);
  ExpectVec(cells[0], {4, 2});
  // Columns step by 100 + 10 and rows by 50 + 5, after a left padding of 4 and a top padding of 2:
  // 4 + 2 * 110 = 224.
  ExpectVec(cells[2], {224, 2});
  ExpectVec(cells[3], {4, 57});
  ExpectVec(cells[6], {4, 112});
  // Seven cells in three columns need three rows. The subtraction removes the spacing after the
  // last column and row, leaving 324 by 162.
  ExpectVec(GridPreferredSize(g, {500, 500}, 7), {4 + 3 * 110 - 10, 2 + 3 * 55 - 5});

  // Fixed rows filled column by column: the first `count` cells make the first column.
  g.constraint = GridConstraint::FixedRowCount;
  g.constraintCount = 2;
  g.startAxis = GridAxis::Vertical;
  cells = GridCellOffsets(g, {500, 500}, 5);
  ASSERT_EQ(cells.size(), 5u);
  ExpectVec(cells[0], {4, 2});
  ExpectVec(cells[1], {4, 57});
  ExpectVec(cells[2], {114, 2});
  ExpectVec(cells[4], {224, 2});
  ExpectVec(GridPreferredSize(g, {500, 500}, 5), {4 + 3 * 110 - 10, 2 + 2 * 55 - 5});

  // Centred block of cells in a wider rect.
  g.constraint = GridConstraint::FixedColumnCount;
  g.constraintCount = 2;
  g.startAxis = GridAxis::Horizontal;
  // Cleared because the earlier padding would shift the centred block.
  g.padding = {};
  g.childAlignment = 1;  // upper centre
  cells = GridCellOffsets(g, {410, 200}, 2);
  // Two columns take 210 of the 410 width, and half of the remaining 200 goes on the left.
  ExpectVec(cells[0], {100, 0});
  ExpectVec(cells[1], {210, 0});
}

TEST(UIMath, ScrollPositionFollowsContent) {
  // View 0..100 over content 400 long.
  EXPECT_FLOAT_EQ(NormalizedScroll(0, 100, 0, 400), 0);
  // The content can travel 400 - 100 = 300, and its offset runs from 0 down to -300.
  EXPECT_FLOAT_EQ(NormalizedScroll(0, 100, -300, 400), 1);
  EXPECT_FLOAT_EQ(NormalizedScroll(0, 100, -150, 400), 0.5f);
  EXPECT_FLOAT_EQ(ScrollOffsetFor(0.25f, 0, 100, 0, 400), -75);
  // Content shorter than the view has no travel to divide by, so the position is 0.
  EXPECT_FLOAT_EQ(NormalizedScroll(0, 100, 10, 50), 0);
  EXPECT_FLOAT_EQ(ScrollOverflow(0, 100, 20, 400, 0), 20);
  // Content from -350 ends at 50, which is 50 short of the view's end. Subtracting the overflow
  // from the offset brings it back to the limit, -300.
  EXPECT_FLOAT_EQ(ScrollOverflow(0, 100, -350, 400, 0), -50);
  EXPECT_FLOAT_EQ(ScrollOverflow(0, 100, -100, 400, 0), 0);
  // Short content anchored at its top stays at the top of the view.
  EXPECT_FLOAT_EQ(ScrollOverflow(0, 100, 40, 50, 1), -10);
}

TEST(UIMath, TextAnchorFractions) {
  // The index counts a 3x3 grid row by row from the upper left: index % 3 picks x and index / 3
  // picks y, from 1 at the top to 0. Index 7 is column 1, row 2.
  ExpectVec(AnchorFraction(0), {0, 1});
  ExpectVec(AnchorFraction(1), {0.5f, 1});
  ExpectVec(AnchorFraction(4), {0.5f, 0.5f});
  ExpectVec(AnchorFraction(7), {0.5f, 0});
  ExpectVec(AnchorFraction(8), {1, 0});
}

}  // namespace
}  // namespace pt::ui
