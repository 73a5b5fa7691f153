#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "packages/gallery/GallerySelector.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using pt::Vec2;

// Five items of 300 x 200, 420 apart, in a gallery across the whole canvas.
class Gallery {
 public:
  Gallery() {
    auto* rect = ui.AddRect("Gallery", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    rect->GetGameObject().AddComponent<pt::Image>()->color = pt::Vec4(0);
    for (int i = 0; i < 5; ++i)
      ui.AddBox("Area" + std::to_string(i), &rect->GetTransform(), Vec2(0), Vec2(300, 200));
    gallery = rect->GetGameObject().AddComponent<pt::GallerySelector>();
    ui.Frame();
  }
  void Settle() {
    for (int i = 0; i < 20; ++i) ui.Frame();
  }
  pt::RectTransform& Item(int i) {
    return *pt::RectTransform::Of(*ui.engine.FindObject("Canvas/Gallery/Area" + std::to_string(i)));
  }

  pt::test::UIFixture ui;
  pt::GallerySelector* gallery = nullptr;
};

TEST(GallerySelectorTest, TheCentreItemIsFullSizeAndTheOthersSmallerAndDimmer) {
  Gallery g;
  EXPECT_EQ(g.gallery->ItemCount(), 5);
  EXPECT_EQ(g.gallery->NearestIndex(), 0);
  EXPECT_FLOAT_EQ(g.Item(0).anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(g.Item(2).anchoredPosition.x, 840);
  EXPECT_FLOAT_EQ(g.Item(0).GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(g.Item(1).GetTransform().LocalScale().x, g.gallery->sideScale);
  const float a1 = g.Item(1).GetGameObject().GetComponent<pt::CanvasGroup>()->alpha;
  const float a2 = g.Item(2).GetGameObject().GetComponent<pt::CanvasGroup>()->alpha;
  EXPECT_LT(a2, a1);
  EXPECT_LT(a1, 1);
}

TEST(GallerySelectorTest, SlowDragsSnapToTheNearestAndFlingsCarryOn) {
  Gallery g;
  // 1.4 items to the left, slowly: item 1 is nearest while dragging, and the row snaps there.
  const Vec2 centre = g.ui.Centre();
  g.ui.Press(centre);
  for (int i = 1; i <= 30; ++i) {
    g.ui.MouseTo(centre - Vec2(588.0f * i / 30, 0));
  }
  EXPECT_EQ(g.gallery->NearestIndex(), 1);
  {}
  for (int i = 0; i < 10; ++i) g.ui.Frame();  // held still: no speed left
  g.ui.Release();
  EXPECT_TRUE(g.gallery->Snapping());
  // Ease-out: past half-way at half the time.
  const float from = g.gallery->Position();
  for (int i = 0; i < 5; ++i) g.ui.Frame();
  EXPECT_LT(g.gallery->Position() - 1, (from - 1) * 0.5f);
  g.Settle();
  EXPECT_FLOAT_EQ(g.gallery->Position(), 1);

  // A quick flick of 300 pixels goes further than the finger did.
  g.ui.Drag(centre, centre - Vec2(300, 0), 2);
  g.Settle();
  EXPECT_GE(g.gallery->NearestIndex(), 3);
  // Never past the ends.
  g.ui.Drag(centre, centre - Vec2(1200, 0), 2);
  g.Settle();
  EXPECT_EQ(g.gallery->NearestIndex(), 4);
}

TEST(GallerySelectorTest, TapsKeysAndCallsStepToAnItem) {
  Gallery g;
  g.ui.Tap(g.ui.Centre(Vec2(420, 0)));  // the item to the right of the centre
  g.Settle();
  EXPECT_EQ(g.gallery->NearestIndex(), 1);
  g.ui.GetInput().SetKey(pt::Key::Right, true);
  g.ui.Frame();
  g.ui.GetInput().SetKey(pt::Key::Right, false);
  g.Settle();
  EXPECT_EQ(g.gallery->NearestIndex(), 2);
  g.gallery->Previous();
  g.gallery->Previous();
  g.gallery->Previous();
  g.Settle();
  EXPECT_EQ(g.gallery->NearestIndex(), 0);
  g.gallery->SnapTo(9);
  g.Settle();
  EXPECT_EQ(g.gallery->NearestIndex(), 4);
  g.gallery->Next();
  g.Settle();
  EXPECT_EQ(g.gallery->NearestIndex(), 4);
}

}  // namespace
