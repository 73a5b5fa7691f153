/*
 * Checks the sky's clock, its hour, night and day events, the look of sky and sun, the stars and
 * moon, and the saving of the hour. The fixture builds an environment object with a sun below it
 * and records the events as text in the order they arrive, so tests can check both number and
 * order. Time moves either by running frames or by SetHour; a day length of 0 stops the clock, so
 * that frames only refresh the look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PrefsService.h"
#include "packages/sky/SkySystem.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::SkySystem;

class SkyTest : public ::testing::Test {
 protected:
  // A sky on "Environment" with the scene's sun as a child, heading 128 degrees.
  SkySystem& NewSky(float hour, float dayMinutes = 24) {
    pt::GameObject* env = engine.CreateObject("Environment");
    pt::GameObject* sunObject = engine.CreateObject("Sun", &env->GetTransform());
    sunObject->GetTransform().SetEulerAngles(pt::Vec3(50, 128, 0));
    sunLight = sunObject->AddComponent<pt::Light>();
    sunLight->type = pt::Light::Type::Directional;
    sunLight->intensity = 1.2f;
    SkySystem* sky = env->AddComponent<SkySystem>();
    sky->dayLengthMinutes = dayMinutes;
    // The starting hour is set before the listeners are added, so the jump to it leaves nothing in
    // events.
    sky->SetHour(hour);
    sky->onHourPassed.AddListener([this](int h) { events.push_back("hour " + std::to_string(h)); });
    sky->onNightBegan.AddListener([this] { events.push_back("night"); });
    sky->onDayBegan.AddListener([this] { events.push_back("day"); });
    return *sky;
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
  }
  int HourEvents() const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const std::string& e) {
      // With 0 as the start, rfind looks at the first position only, which makes it a test for the
      // prefix.
      return e.rfind("hour ", 0) == 0;
    }));
  }

  pt::Engine engine{pt::test::HeadlessConfig()};
  pt::Light* sunLight = nullptr;
  std::vector<std::string> events;
};

TEST_F(SkyTest, NightIsTheWholeHoursOutsideSevenToNineteen) {
  struct Case {
    float hour;
    bool night;
  };
  SkySystem& sky = NewSky(9);
  // The whole hour decides: 6.99 is still hour 6 and so night, 19.99 is hour 19 and so day.
  for (const Case& c : std::vector<Case>{{6.99f, true},
                                         {7.0f, false},
                                         {19.99f, false},
                                         {20.0f, true},
                                         {0.0f, true},
                                         {12.5f, false}}) {
    sky.SetHour(c.hour);
    EXPECT_EQ(sky.isNight, c.night) << c.hour;
    EXPECT_EQ(sky.GetHour(), static_cast<int>(c.hour)) << c.hour;
  }
}

TEST_F(SkyTest, TheRunningClockAnnouncesEachHourAndNightfallOnceAcrossMidnight) {
  // A day of 0.24 minutes: an hour every 0.6 s, 18 frames.
  SkySystem& sky = NewSky(18.5f, 0.24f);
  // 18 frames for 14 hours make 252 frames; 18.5 + 14 = 32.5, less 24 is 8.5.
  engine.RunFrames(18 * 14);  // 18:30 to 8:30 the next morning
  EXPECT_NEAR(sky.hour, 8.5f, 0.01f);
  std::vector<std::string> hours;
  for (const auto& e : events)
    if (e.rfind("hour ", 0) == 0) hours.push_back(e);
  // 19 to 23 are five hours and 0 to 8 are nine, so index 5 is midnight.
  ASSERT_EQ(hours.size(), 14u);
  EXPECT_EQ(hours.front(), "hour 19");
  EXPECT_EQ(hours[5], "hour 0");
  EXPECT_EQ(hours.back(), "hour 8");
  EXPECT_EQ(Count("night"), 1);
  EXPECT_EQ(Count("day"), 1);
  // Nightfall comes right after the hour 20 is announced, daybreak after 7.
  auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e); };
  EXPECT_EQ(at("night") - at("hour 20"), 1);
  EXPECT_EQ(at("day") - at("hour 7"), 1);
  EXPECT_FALSE(sky.isNight);
}

TEST_F(SkyTest, AJumpForwardAnnouncesWhatItPassesOnce) {
  SkySystem& sky = NewSky(9);
  sky.SetHour(22);
  // The start hour 9 is not announced again, but the target 22 is.
  EXPECT_EQ(HourEvents(), 13);  // 10 .. 22
  EXPECT_EQ(Count("night"), 1);
  EXPECT_EQ(Count("day"), 0);
  EXPECT_TRUE(sky.isNight);

  events.clear();
  // A target earlier than the present hour means the next day; the clock never runs back. It is
  // already night at 22, so no second nightfall comes, and passing 7 brings the day.
  sky.SetHour(8);               // on through midnight to the morning
  EXPECT_EQ(HourEvents(), 10);  // 23, 0 .. 8
  EXPECT_EQ(Count("night"), 0);
  EXPECT_EQ(Count("day"), 1);
  EXPECT_FALSE(sky.isNight);

  events.clear();
  sky.SetHour(8.5f);  // within the hour
  // The same hour again is no jump, and above all not a whole day's round of 24 announcements.
  sky.SetHour(8.5f);
  EXPECT_TRUE(events.empty());
}

TEST_F(SkyTest, EveryFrameTheSkyAndTheSunFollowTheHourOverTheScenesOwnLook) {
  auto& settings = engine.GetService<pt::RenderSettings>();
  pt::Environment day;
  day.skyTopColor = pt::Vec4(0.3f, 0.6f, 0.9f, 1);
  // Set before the sky is made, so that the sky takes it as the scene's own look.
  settings.environment = day;
  SkySystem& sky = NewSky(19.25f, 0);  // the clock stands still
  // Two frames, because the second must start again from the scene's own look. Tinting the already
  // tinted colours would drift away from AtHour(day).
  engine.RunFrames(2);
  pt::Environment expected = pt::RenderSettings::AtHour(day, 19.25f);
  EXPECT_EQ(settings.environment.skyTopColor, expected.skyTopColor);
  EXPECT_EQ(settings.environment.fogColor, expected.fogColor);

  pt::Vec3 e = sunLight->GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, pt::RenderSettings::SunAnglesAt(19.25f).x, 0.01f);
  EXPECT_NEAR(e.y, 128.0f, 0.01f);  // the town's heading, not the default one
  // The factor applies to the light's own 1.2, not to the value left by the last frame.
  EXPECT_NEAR(sunLight->intensity, 1.2f * pt::RenderSettings::SunIntensityAt(19.25f), 1e-5f);

  sky.SetHour(12);
  engine.Frame();
  EXPECT_EQ(settings.environment.skyTopColor, day.skyTopColor);  // midday is the scene's own
  EXPECT_NEAR(sunLight->intensity, 1.2f * pt::RenderSettings::SunIntensityAt(12), 1e-5f);
}

TEST_F(SkyTest, StarsAndTheMoonHangOverThePlayerOnlyAtNight) {
  SkySystem& sky = NewSky(12, 0);
  pt::GameObject* dog = engine.CreateObject("Dog");
  dog->GetTransform().SetPosition(pt::Vec3(40, 0, -30));
  sky.SetPlayer(dog);
  engine.Frame();
  ASSERT_NE(sky.Stars(), nullptr);
  ASSERT_NE(sky.Moon(), nullptr);
  // Both objects exist by day too; they are only switched off.
  EXPECT_FALSE(sky.Stars()->ActiveSelf());
  EXPECT_FALSE(sky.Moon()->ActiveSelf());

  sky.SetHour(21);
  engine.Frame();
  EXPECT_TRUE(sky.Stars()->ActiveSelf());
  EXPECT_TRUE(sky.Moon()->ActiveSelf());
  EXPECT_EQ(sky.Stars()->GetTransform().Position(), pt::Vec3(40, 0, -30));
  // Taken relative to the player, since the moon moves along with him.
  pt::Vec3 moon = sky.Moon()->GetTransform().Position() - pt::Vec3(40, 0, -30);
  EXPECT_GT(moon.y, 8.0f);  // over the roofs
  EXPECT_LT(glm::length(moon), sky.skyRadius);

  dog->GetTransform().SetPosition(pt::Vec3(-10, 2, 5));
  engine.Frame();
  EXPECT_EQ(sky.Stars()->GetTransform().Position(), pt::Vec3(-10, 2, 5));
  sky.SetHour(7);
  engine.Frame();
  EXPECT_FALSE(sky.Stars()->ActiveSelf());
}

TEST_F(SkyTest, TheHourIsKeptOnPauseFocusLossAndLeavingAndReadBack) {
  pt::PrefsStore& store = engine.GetService<pt::PrefsService>().Store();
  SkySystem& sky = NewSky(9, 0);
  // Setting the hour does not store it. Pause, loss of focus and destruction do, and each is tried
  // with a different hour, so that an older save cannot pass for a new one.
  EXPECT_FALSE(store.HasKey("SkyHour"));
  sky.SetHour(21.5f);
  engine.SendPause(true);
  EXPECT_FLOAT_EQ(store.GetFloat("SkyHour"), 21.5f);
  sky.SetHour(22.25f);
  engine.SendFocus(false);
  EXPECT_FLOAT_EQ(store.GetFloat("SkyHour"), 22.25f);
  sky.SetHour(23);
  // After the frame below the sky is gone, so the reference must not be used again.
  engine.Destroy(&sky.GetGameObject());
  engine.Frame();
  EXPECT_FLOAT_EQ(store.GetFloat("SkyHour"), 23.0f);

  // The next scene's sky starts where this one stopped, and it is night there.
  pt::GameObject* next = engine.CreateObject("Environment");
  SkySystem* again = next->AddComponent<SkySystem>();
  // Read without running a frame: the stored hour and isNight must be in place once the component
  // is added.
  EXPECT_FLOAT_EQ(again->hour, 23.0f);
  EXPECT_TRUE(again->isNight);

  // A damaged value (not a number) falls back to the morning.
  store.SetFloat("SkyHour", std::nanf(""));
  SkySystem* third = engine.CreateObject("Environment")->AddComponent<SkySystem>();
  EXPECT_FLOAT_EQ(third->hour, 9.0f);
}

}  // namespace
