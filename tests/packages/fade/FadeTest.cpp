/*
 * Checks the eased fade of an image's colour and of a canvas group's alpha. A fade runs as a
 * coroutine that moves on by one step per frame, and its handle tells whether it is still running.
 * The tests run a counted number of frames at 30 to the second and compare the values on the way
 * and at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "packages/fade/Fade.h"
#include "tests/support/TestSupport.h"

namespace {

class FadeTest : public ::testing::Test {
 protected:
  pt::Image& NewImage(const pt::Vec4& color) {
    pt::Image* image = engine.CreateObject("Picture")->AddComponent<pt::Image>();
    image->color = color;
    return *image;
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(FadeTest, SmoothStepEasesInAndOutAndClamps) {
  struct Case {
    float t, s;
  };
  // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Values outside 0 to 1 are
  // held at the ends.
  for (const Case& c : std::vector<Case>{
           {-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {3, 1}})
    EXPECT_FLOAT_EQ(pt::Fade::SmoothStep(c.t), c.s) << c.t;
}

TEST_F(FadeTest, ImageAlphaBlendsFromItsStartingValueAndLandsOnTheTarget) {
  pt::Image& image = NewImage(pt::Vec4(0.9f, 0.8f, 0.7f, 0.2f));
  const pt::Vec4 target(0.1f, 0.2f, 0.3f, 1.0f);
  pt::RoutineHandle fade = pt::Fade::Start(image, 0.3f, target);
  EXPECT_TRUE(fade.IsRunning());
  EXPECT_EQ(image.color.a, 0.2f);  // nothing moves before the first frame

  float t = 0;
  // A fade of 0.3 s takes nine frames, and these are the first eight. On the third, t is 1/3, s is
  // 7/27 or about 0.259, and alpha is about 0.407.
  for (int frame = 1; frame < 9; ++frame) {
    engine.Frame();
    t += engine.GetTime().DeltaTime() / 0.3f;
    float s = pt::Fade::SmoothStep(t);
    // Only alpha is eased. The other channels take the target's values from the first frame on.
    EXPECT_EQ(image.color.r, target.r) << frame;
    EXPECT_EQ(image.color.b, target.b) << frame;
    EXPECT_NEAR(image.color.a, 0.2f * (1 - s) + 1.0f * s, 1e-5f) << frame;
    EXPECT_TRUE(fade.IsRunning()) << frame;
  }
  engine.Frame();  // t reaches 1
  EXPECT_EQ(image.color, target);
  EXPECT_FALSE(fade.IsRunning());
}

TEST_F(FadeTest, AZeroDurationLandsAtOnce) {
  pt::Image& image = NewImage(pt::Vec4(1, 1, 1, 1));
  pt::RoutineHandle fade = pt::Fade::Start(image, 0, pt::Vec4(0, 0, 0, 0));
  // No frame has run, so the value is set within the call to Start.
  EXPECT_EQ(image.color, pt::Vec4(0, 0, 0, 0));
  EXPECT_FALSE(fade.IsRunning());
}

TEST_F(FadeTest, ADestroyedImageEndsTheFadeQuietly) {
  pt::Image& image = NewImage(pt::Vec4(0, 0, 0, 0));
  // Run by another component, so only the image's death can end it.
  pt::Image& runner = NewImage(pt::Vec4(1, 1, 1, 1));
  pt::RoutineHandle fade = runner.StartCoroutine(
      pt::Fade::ImageTo(pt::Handle<pt::Image>(&image), 1.0f, pt::Vec4(0, 0, 0, 1)));
  engine.RunFrames(3);
  pt::test::LogCapture log;
  engine.Destroy(&image.GetGameObject());
  // Six frames in all are far short of the 30 this fade would need, so it cannot have ended by
  // running out of time.
  engine.RunFrames(3);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(runner.color, pt::Vec4(1, 1, 1, 1));
}

TEST_F(FadeTest, CanvasGroupsFadeTheirAlpha) {
  auto* group = engine.CreateObject("Panel")->AddComponent<pt::CanvasGroup>();
  group->alpha = 1;
  pt::RoutineHandle fade = pt::Fade::Start(*group, 0.2f, 0.0f);
  engine.RunFrames(3);  // half way: the eased value is exactly one half
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  // Six frames would do for 0.2 s. The seventh covers rounding in the summed frame times.
  engine.RunFrames(4);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(fade.IsRunning());
}

}  // namespace
