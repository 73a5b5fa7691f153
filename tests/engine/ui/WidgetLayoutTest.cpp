/*
 * Checks where widgets end up and what gets drawn for them, on a headless engine. Each test builds
 * a small canvas through the fixture, sets public fields on the widgets, then runs a frame, a bare
 * layout pass or a direct populate call, and compares boxes with positions worked out by hand.
 * Layout turns anchors, pivots and sizes into world boxes in pixels with y up. The drawing tests
 * read the lists that layout feeds, and the text tests skip the frame and hand the box to the text
 * widget themselves.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

namespace pt {
namespace {

// Compares position and size within a hundredth of a pixel, so float rounding in scaled layouts
// passes. The expectations don't abort the test, and `what` tells the cases of a table apart in
// the output.
void ExpectBox(const ui::Box& got, Vec2 min, Vec2 size, const std::string& what) {
  EXPECT_NEAR(got.min.x, min.x, 0.01f) << what;
  EXPECT_NEAR(got.min.y, min.y, 0.01f) << what;
  EXPECT_NEAR(got.size.x, size.x, 0.01f) << what;
  EXPECT_NEAR(got.size.y, size.y, 0.01f) << what;
}

// Each case lays out the same two widgets under another scaler setting and expects every UI unit
// to cover `scale` pixels. The boxes are checked in pixels, while the canvas's own size is checked
// in units, which is the screen divided by the scale.
TEST(CanvasLayout, AnchorsAndSizeUnderEachScalerMode) {
  struct Case {
    const char* what;
    int width, height;
    ui::ScaleMode mode;
    float scaleFactor, match;
    float dpi;
    float scale;  // expected pixels per UI unit
  };
  // Against the 1280x720 reference, a 2560x720 screen is 2x in width and 1x in height, so match 0
  // gives 2 and match 1 gives 1. In the 1920x1080 case both ratios are 1.5, so the blend can't
  // matter. The last case works in points, 72 to the inch, so 144 dpi gives 2.
  const Case cases[] = {
      {"constant pixel size 1", 1280, 720, ui::ScaleMode::ConstantPixelSize, 1, 0, 160, 1},
      {"constant pixel size 2", 1280, 720, ui::ScaleMode::ConstantPixelSize, 2, 0, 160, 2},
      {"screen size, 1.5x both ways", 1920, 1080, ui::ScaleMode::ScaleWithScreenSize, 1, 0.5f, 160,
       1.5f},
      {"screen size, match width", 2560, 720, ui::ScaleMode::ScaleWithScreenSize, 1, 0, 160, 2},
      {"screen size, match height", 2560, 720, ui::ScaleMode::ScaleWithScreenSize, 1, 1, 160, 1},
      {"physical size in points", 1280, 720, ui::ScaleMode::ConstantPhysicalSize, 1, 0, 144, 2},
  };
  for (const Case& c : cases) {
    test::UIFixture f(c.width, c.height);
    f.engine.App().SetDpi(c.dpi);
    auto* scaler = f.canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->scaleFactor = c.scaleFactor;
    scaler->referenceResolution = Vec2(1280, 720);
    scaler->matchWidthOrHeight = c.match;
    // Bottom-right corner button with its pivot at its own bottom-right.
    RectTransform* corner = f.AddRect("Corner", nullptr, Vec2(1, 0), Vec2(1, 0), Vec2(1, 0),
                                      Vec2(-20, 20), Vec2(200, 100));
    // A bar stretched across the top with 10-unit margins, 50 high.
    RectTransform* bar = f.AddRect("Bar", nullptr, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1),
                                   Vec2(0, -10), Vec2(-20, 50));
    // Layout is run directly because the boxes are all that is needed here, without a whole frame.
    f.engine.GetService<UISystem>().Layout();
    const float s = c.scale, W = float(c.width), H = float(c.height);
    EXPECT_NEAR(f.canvas->ScaleFactor(), s, 1e-4f) << c.what;
    ExpectBox(f.canvas->Rect()->WorldBox(), Vec2(0), Vec2(W, H), c.what);
    EXPECT_NEAR(f.canvas->Rect()->Size().x, W / s, 0.01f) << c.what;
    // The right edge sits 20 units in from the screen's and the box is 200 units wide, so its left
    // edge is 220 units in. At scale 2 on 1280 pixels that is 1280 - 440 = 840.
    ExpectBox(corner->WorldBox(), Vec2(W - 220 * s, 20 * s), Vec2(200, 100) * s, c.what);
    // The bar's size of -20 is added to the width between its anchors, which leaves 10 units free
    // on each side. Its top is 10 units below the screen's top and it is 50 high, so its lower
    // edge lies 60 units down.
    ExpectBox(bar->WorldBox(), Vec2(10 * s, H - 60 * s), Vec2(W - 20 * s, 50 * s), c.what);
    // The nearest canvas in the parents.
    EXPECT_EQ(corner->GetCanvas(), f.canvas);
  }
}

// With anchors at opposite corners and a zero size, the rect is exactly its parent. It therefore
// shows whether a new screen size reaches the canvas and its children at the next frame.
TEST(CanvasLayout, RectFollowsTheScreenWhenItChanges) {
  test::UIFixture f;
  RectTransform* full = f.AddRect("Full", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  f.Frame();
  ExpectBox(full->WorldBox(), Vec2(0), Vec2(1280, 720), "before");
  f.engine.App().SetScreenSize(800, 600);
  f.Frame();
  ExpectBox(full->WorldBox(), Vec2(0), Vec2(800, 600), "after");
}

// A screen-space canvas placed under a turned, scaled and moved object (a spawner that puts the
// player's controls under itself) still covers the screen exactly.
TEST(CanvasLayout, ScreenCanvasIgnoresTheTransformOfItsParent) {
  test::UIFixture f;
  GameObject* spawn = f.engine.CreateObject("Spawn");
  spawn->GetTransform().SetPosition(Vec3(12, 3, -40));
  spawn->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  spawn->GetTransform().SetLocalScale(Vec3(2));
  f.canvasObject->GetTransform().SetParent(&spawn->GetTransform(), false);
  RectTransform* full = f.AddRect("Full", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  f.Frame();
  ExpectBox(full->WorldBox(), Vec2(0), Vec2(1280, 720), "under a turned parent");
  // The box has no depth, so the corners are checked as well. A quarter turn about y leaking
  // through from the parent would spread the width along z, and two opposite corners could not
  // both be at 0.
  auto corners = full->WorldCorners();
  EXPECT_NEAR(corners[0].z, 0, 1e-3f);
  EXPECT_NEAR(corners[2].z, 0, 1e-3f);
}

// A position written to the transform has to be turned back into an anchored position, or the next
// layout would undo it. The test follows one box through placing, adopting and a screen change.
TEST(CanvasLayout, LocalPositionSetFromCodeIsAdopted) {
  test::UIFixture f;
  // Anchored to the middle of the right edge; code then places its transform directly.
  RectTransform* box = f.AddRect("Box", nullptr, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(0.5f),
                                 Vec2(-100, 0), Vec2(50, 50));
  f.Frame();
  // Measured from the canvas centre, the right edge is at 640, and 100 to the left of it is 540.
  EXPECT_NEAR(box->GetTransform().LocalPosition().x, 540, 0.01f);
  box->GetTransform().SetLocalPosition(Vec3(200, 30, 0));
  f.Frame();
  EXPECT_NEAR(box->GetTransform().LocalPosition().x, 200, 0.01f);
  EXPECT_NEAR(box->GetTransform().LocalPosition().y, 30, 0.01f);
  // The anchor has not moved, so the new x of 200 is stored as 200 - 640 = -440.
  EXPECT_NEAR(box->anchoredPosition.x, -440, 0.01f);
  EXPECT_NEAR(box->anchoredPosition.y, 30, 0.01f);
  // From then on it keeps to its anchor as the screen changes.
  f.engine.App().SetScreenSize(800, 600);
  f.Frame();
  // On an 800 wide screen the right edge is at 400, and 400 - 440 gives -40.
  EXPECT_NEAR(box->GetTransform().LocalPosition().x, -40, 0.01f);
}

// Columns fixed at 3 put seven cells into three rows, and rows fixed at 2 put them into four
// columns. Both fill row by row: with three columns, index 4 is row 1, column 1, at (110, 60).
// With two rows, index 3 is still in the first row, at x = 3 * 110 = 330.
TEST(GridLayout, PlacesCellsForBothConstraints) {
  struct Case {
    GridLayoutGroup::Constraint constraint;
    int count;
    int index;
    Vec2 cellTopLeft;  // from the grid's top-left corner, y down
    Vec2 fitted;       // the size a content-size fitter gives the grid
  };
  // Cells 100x50 with 10 spacing; 7 cells.
  const Case cases[] = {
      {GridLayoutGroup::Constraint::FixedColumnCount, 3, 4, Vec2(110, 60), Vec2(320, 170)},
      {GridLayoutGroup::Constraint::FixedColumnCount, 3, 6, Vec2(0, 120), Vec2(320, 170)},
      {GridLayoutGroup::Constraint::FixedRowCount, 2, 3, Vec2(330, 0), Vec2(430, 110)},
      {GridLayoutGroup::Constraint::FixedRowCount, 2, 5, Vec2(110, 60), Vec2(430, 110)},
  };
  for (const Case& c : cases) {
    test::UIFixture f;
    // The pivot is the top-left corner, so when the fitter replaces the 10x10 size the grid grows
    // right and down and that corner stays put.
    RectTransform* grid =
        f.AddRect("Grid", nullptr, Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(40, -40), Vec2(10, 10));
    auto* g = grid->GetGameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 50);
    g->spacing = Vec2(10, 10);
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    auto* fitter = grid->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
      cells.push_back(f.AddRect("Cell" + std::to_string(i), &grid->GetTransform(), Vec2(0.5f),
                                Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(1)));
    // An inactive child takes no cell.
    f.AddRect("Hidden", &grid->GetTransform(), Vec2(0), Vec2(0), Vec2(0.5f), Vec2(0), Vec2(1))
        ->GetGameObject()
        .SetActive(false);
    f.engine.GetService<UISystem>().Layout();
    // Spacing counts only between cells: three columns take 3 * 100 + 2 * 10 = 320 and three rows
    // 3 * 50 + 2 * 10 = 170. A slot for the hidden child would leave these sizes alone, as eight
    // cells still fit.
    EXPECT_NEAR(grid->Size().x, c.fitted.x, 0.01f);
    EXPECT_NEAR(grid->Size().y, c.fitted.y, 0.01f);
    Vec2 gridTopLeft(40, 720 - 40);
    // The table measures down from the grid's top, while world boxes start at their lower edge,
    // hence the extra 50 for the cell's height. Index 4 in three columns starts at (150, 570).
    ExpectBox(cells[c.index]->WorldBox(),
              Vec2(gridTopLeft.x + c.cellTopLeft.x, gridTopLeft.y - c.cellTopLeft.y - 50),
              Vec2(100, 50), "cell " + std::to_string(c.index));
  }
}

TEST(UIDrawing, FilledImageShowsItsAmountFromItsOrigin) {
  struct Case {
    Image::Type type;
    Image::FillMethod method;
    int origin;
    float amount;
    Vec2 min, size;  // drawn box within a 200x100 image at (0, 0); size 0: nothing drawn
  };
  using T = Image::Type;
  using M = Image::FillMethod;
  // Origin 0 fills from the left or bottom, origin 1 from the right or top. A quarter of 200 from
  // the right therefore covers 150 to 200. Amounts outside 0 to 1 are clamped, so 1.5 draws the
  // whole image and -1 draws nothing.
  const Case cases[] = {
      {T::Filled, M::Horizontal, 0, 0.25f, Vec2(0), Vec2(50, 100)},
      {T::Filled, M::Horizontal, 1, 0.25f, Vec2(150, 0), Vec2(50, 100)},
      {T::Filled, M::Vertical, 0, 0.5f, Vec2(0), Vec2(200, 50)},
      {T::Filled, M::Vertical, 1, 0.5f, Vec2(0, 50), Vec2(200, 50)},
      {T::Filled, M::Horizontal, 0, 1.5f, Vec2(0), Vec2(200, 100)},  // clamped
      {T::Filled, M::Horizontal, 0, -1, Vec2(0), Vec2(0)},
      {T::Simple, M::Horizontal, 0, 0.25f, Vec2(0), Vec2(200, 100)},  // only filled images fill
  };
  for (const Case& c : cases) {
    test::UIFixture f;
    RectTransform* rt =
        f.AddRect("Bar", nullptr, Vec2(0), Vec2(0), Vec2(0), Vec2(0), Vec2(200, 100));
    auto* img = rt->GetGameObject().AddComponent<Image>();
    img->type = c.type;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->SetFillAmount(c.amount);
    f.Frame();
    const UIDrawList& drawn = f.engine.GetService<UISystem>().Drawn();
    std::string what = "method " + std::to_string(int(c.method)) + " origin " +
                       std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    // An empty fill must leave no item in the list at all, not one of zero width.
    if (c.size == Vec2(0)) {
      EXPECT_TRUE(drawn.empty()) << what;
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u) << what;
    ExpectBox({Vec2(drawn[0].box.x, drawn[0].box.y), Vec2(drawn[0].box.w, drawn[0].box.h)}, c.min,
              c.size, what);
  }
}

TEST(UIDrawing, CanvasOrderGroupsAndMasks) {
  test::UIFixture f;
  f.canvas->sortingOrder = 5;
  Image* high = f.AddBox("High", nullptr, Vec2(0), Vec2(100, 100));
  high->color = Vec4(1, 0, 0, 1);
  // A second canvas created later but sorted below the first.
  GameObject* low = f.engine.CreateObject("LowCanvas");
  low->AddComponent<RectTransform>();
  low->AddComponent<Canvas>()->sortingOrder = 1;
  Image* under = f.AddBox("Under", &low->GetTransform(), Vec2(0), Vec2(100, 100));
  under->color = Vec4(0, 1, 0, 1);
  // A faded group and a masked child.
  RectTransform* panel =
      f.AddRect("Panel", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(300, 0), Vec2(100, 100));
  panel->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  panel->GetGameObject().AddComponent<RectMask2D>();
  Image* faded = f.AddBox("Faded", &panel->GetTransform(), Vec2(0), Vec2(300, 300));
  faded->color = Vec4(0, 0, 1, 0.8f);
  f.Frame();
  const auto& items = f.engine.GetService<Draw2D>().LastFrame();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].color, Vec4(0, 1, 0, 1));  // the lower canvas first
  EXPECT_EQ(items[1].color, Vec4(1, 0, 0, 1));
  // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(items[2].color.a, 0.4f, 1e-5f);
  EXPECT_TRUE(items[2].clipped);
  // The clip has the 100 of the masking panel, not the 300 of the image inside it.
  EXPECT_NEAR(items[2].clip.w, 100, 0.01f);
  // Turning the order around swaps them.
  f.canvas->sortingOrder = 0;
  f.Frame();
  // With order 0 against 1, the canvas that was drawn second now comes first.
  EXPECT_EQ(f.engine.GetService<Draw2D>().LastFrame()[0].color, Vec4(1, 0, 0, 1));
}

// Populates the label once per alignment and measures the box around all its glyphs. The exact
// glyph shapes depend on the font, so only the side on which the ink lies is checked.
TEST(UIText, GlyphsSitInTheBoxByAlignment) {
  test::UIFixture f;
  RectTransform* rt =
      f.AddRect("Label", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 200));
  auto* text = rt->GetGameObject().AddComponent<Text>();
  text->text = "Woof";
  text->fontSize = 40;
  ui::Box box = rt->WorldBox();
  struct Case {
    TextAnchor anchor;
    float wantCentreX, wantCentreY;  // fractions of the box
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},
                        {TextAnchor::UpperCenter, 0.5f, 1},
                        {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                        {TextAnchor::LowerCenter, 0.5f, 0},
                        {TextAnchor::LowerRight, 1, 0}};
  for (const Case& c : cases) {
    text->alignment = c.anchor;
    UIDrawList out;
    UIDrawContext ctx;
    text->Populate(out, box, ctx);
    // One item for each letter of "Woof".
    ASSERT_EQ(out.size(), 4u);
    // The extremes start far outside any screen, so the first glyph replaces all four.
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Draw2DItem& g : out) {
      EXPECT_TRUE(g.alphaOnly);
      EXPECT_TRUE(g.picture);
      lo = std::min(lo, g.box.x);
      hi = std::max(hi, g.box.x + g.box.w);
      bottom = std::min(bottom, g.box.y);
      top = std::max(top, g.box.y + g.box.h);
    }
    EXPECT_GE(lo, box.min.x - 1);
    EXPECT_LE(hi, box.Max().x + 1);
    EXPECT_GE(bottom, box.min.y - 1);
    EXPECT_LE(top, box.Max().y + 1);
    // The ink sits at the expected side of the box, within one line's slack.
    float cx = ((lo + hi) / 2 - box.min.x) / box.size.x;
    float cy = ((bottom + top) / 2 - box.min.y) / box.size.y;
    // A centred line must be centred closely across. The vertical check is looser, because ink
    // need not fill its line evenly above and below the middle.
    if (c.wantCentreX == 0.5f) {
      EXPECT_NEAR(cx, 0.5f, 0.02f);
    } else if (c.wantCentreX == 0) {
      EXPECT_LT(cx, 0.3f);
    } else {
      EXPECT_GT(cx, 0.7f);
    }
    if (c.wantCentreY == 1) {
      EXPECT_GT(cy, 0.7f);
    } else if (c.wantCentreY == 0) {
      EXPECT_LT(cy, 0.3f);
    } else {
      EXPECT_NEAR(cy, 0.5f, 0.1f);
    }
  }
}

// The same box and size limits are used for a long and a short text. The limit of 30 separates
// them: the long line has to shrink below it, and "Hi" has to grow above it, which shows the size
// is worked out anew at each populate.
TEST(UIText, BestFitShrinksLongTextIntoTheBox) {
  test::UIFixture f;
  RectTransform* rt =
      f.AddRect("Label", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 60));
  auto* text = rt->GetGameObject().AddComponent<Text>();
  text->text = "A rather long line of text for a small box";
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 60;
  UIDrawList out;
  text->Populate(out, rt->WorldBox(), UIDrawContext{});
  EXPECT_GE(text->LastDrawnSize(), 8);
  EXPECT_LT(text->LastDrawnSize(), 30);
  // Besides being small enough, no glyph may stick out above the box by more than a pixel.
  for (const Draw2DItem& g : out) EXPECT_LE(g.box.y + g.box.h, rt->WorldBox().Max().y + 1);
  text->text = "Hi";
  text->Populate(out, rt->WorldBox(), UIDrawContext{});
  EXPECT_GT(text->LastDrawnSize(), 30);
}

}  // namespace
}  // namespace pt
