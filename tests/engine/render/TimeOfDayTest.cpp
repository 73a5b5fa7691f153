/*
 * Checks how a scene's Environment is recoloured over the day, with no engine or window, by
 * calling RenderSettings' static functions directly. One test compares chosen hours with the
 * scene's own look; the other walks through the whole day looking for jumps.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"

namespace pt {
namespace {

float Luma(const Vec4& c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

TEST(TimeOfDay, DayIsTheScenesOwnLookNightIsDarkDuskIsWarm) {
  Environment day;
  day.skyTopColor = Vec4(0.4f, 0.7f, 0.95f, 1);
  Environment noon = RenderSettings::AtHour(day, 12);
  EXPECT_EQ(noon.skyTopColor, day.skyTopColor);
  EXPECT_EQ(noon.fogColor, day.fogColor);

  Environment night = RenderSettings::AtHour(day, 23);
  EXPECT_LT(Luma(night.skyTopColor), 0.5f * Luma(day.skyTopColor));
  EXPECT_LT(night.ambientIntensity, day.ambientIntensity);
  for (int c = 0; c < 3; ++c) EXPECT_GT(night.skyTopColor[c], 0.05f) << "never pure black";
  EXPECT_GT(night.skyTopColor.b, night.skyTopColor.r) << "night is blue";

  for (float hour : {6.0f, 18.5f}) {
    Environment e = RenderSettings::AtHour(day, hour);
    EXPECT_GT(e.skyHorizonColor.r, e.skyHorizonColor.b) << "warm horizon at " << hour;
    EXPECT_GT(e.sunTint.r, e.sunTint.b);
  }
  // Hours outside 0 to 24 wrap around: 25 equals 1, and -1 equals 23.
  EXPECT_EQ(RenderSettings::AtHour(day, 25).skyTopColor,
            RenderSettings::AtHour(day, 1).skyTopColor);
  EXPECT_EQ(RenderSettings::AtHour(day, -1).skyTopColor,
            RenderSettings::AtHour(day, 23).skyTopColor);
}

TEST(TimeOfDay, TheSkyChangesSmoothlyAllDayLong) {
  Environment day;
  Vec4 previous = RenderSettings::AtHour(day, 0).skyHorizonColor;
  // Takes 288 steps of five minutes. The last is hour 24, so the way back to midnight is covered
  // too. The colour difference includes alpha.
  for (int step = 1; step <= 24 * 12; ++step) {
    float hour = static_cast<float>(step) / 12.0f;
    Vec4 now = RenderSettings::AtHour(day, hour).skyHorizonColor;
    EXPECT_LT(glm::length(now - previous), 0.08f) << "a jump at " << hour;
    previous = now;
  }
  EXPECT_FLOAT_EQ(RenderSettings::SunIntensityAt(12), 1.0f);
  EXPECT_LT(RenderSettings::SunIntensityAt(0), 0.3f);
  EXPECT_GT(RenderSettings::SunAnglesAt(12).x, RenderSettings::SunAnglesAt(8).x);
}

}  // namespace
}  // namespace pt
