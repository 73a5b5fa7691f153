/*
 * Checks transform directions and Euler angles, parenting, seeded random ranges, and the
 * conversion of dates to ticks and text. Transforms belong to objects of a headless engine; the
 * other tests need no engine. The angle checks fix the conventions: forward is +Z, right is +X,
 * and a positive turn about up carries forward to right.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TransformTest, PositiveTurnAboutUpGoesFromForwardToRight) {
  Engine engine(HeadlessConfig());
  Transform& t = engine.CreateObject("A")->GetTransform();
  t.SetEulerAngles(Vec3(0, 90, 0));
  ExpectNear(t.Forward(), Vec3(1, 0, 0));
  ExpectNear(t.Right(), Vec3(0, 0, -1));
  t.Rotate(Vec3(0, 1, 0), 90);
  ExpectNear(t.EulerAngles(), Vec3(0, 180, 0), 1e-3f);
}

TEST(TransformTest, EulerReadsBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  // Negative angles come back a full turn higher, -90 as 270 and -10 as 350, and 360 comes back as
  // 0.
  for (const Case& c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{30, 45, 10}, {30, 45, 10}},
                        Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 360, 0}, {0, 0, 0}}}) {
    ExpectNear(math::ToEuler(math::Euler(c.in)), c.out, 1e-3f);
  }
}

TEST(TransformTest, HierarchyKeepsWorldPoseOnReparent) {
  Engine engine(HeadlessConfig());
  Transform& parent = engine.CreateObject("P")->GetTransform();
  Transform& child = engine.CreateObject("C")->GetTransform();
  parent.SetPosition(Vec3(10, 0, 0));
  parent.SetEulerAngles(Vec3(0, 90, 0));
  child.SetPosition(Vec3(10, 0, 5));
  child.SetParent(&parent);
  ExpectNear(child.Position(), Vec3(10, 0, 5));
  // The child sits 5 along world Z from the parent. With the parent turned by 90 degrees its right
  // is world -Z, so that offset is -5 on its local X.
  ExpectNear(child.LocalPosition(), Vec3(-5, 0, 0));
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint(Vec3(1, 2, 3))), Vec3(1, 2, 3));
  parent.SetPosition(Vec3(0, 0, 0));
  ExpectNear(child.Position(), Vec3(0, 0, 5));
  child.LookAt(Vec3(0, 0, 10));
  ExpectNear(child.Forward(), Vec3(0, 0, 1));
  // Refuses a cycle.
  LogCapture log;
  parent.SetParent(&child);
  EXPECT_EQ(parent.Parent(), nullptr);
}

TEST(RandomTest, RangesHonourTheirEnds) {
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    // Whole numbers leave out the upper end, so Range(0, 3) gives 0 to 2, while floats may reach
    // it. Equal whole ends give that value.
    int v = r.Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    float f = r.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(WallClockTest, TicksAndTextRoundTrip) {
  DateTime t;
  ASSERT_TRUE(DateTime::Parse("2022-03-18 19:00:00", t));
  EXPECT_EQ(t.ToText(), "03/18/2022 7:00:00 PM");
  DateTime back = DateTime::FromTicks(t.Ticks());
  EXPECT_EQ(back.ToText(), t.ToText());
  // 0001-01-01 is tick 0; a known value of the usual tick count.
  EXPECT_EQ(DateTime::FromTicks(0).ToText(), "01/01/0001 12:00:00 AM");
  // At 100 ns a tick this is 738231 days and 19 hours.
  EXPECT_EQ(t.Ticks(), 637832268000000000LL);
  WallClock clock;
  clock.SetFixedStart(t);
  // 3600.5 s after 19:00:00 is 20:00:00.5, and the text drops the half second.
  EXPECT_EQ(clock.Now(3600.5).ToText(), "03/18/2022 8:00:00 PM");
  DateTime bad;
  EXPECT_FALSE(DateTime::Parse("2022-02-30 10:00:00", bad));
  EXPECT_FALSE(DateTime::Parse("tomorrow", bad));
}

TEST(WallClockTest, ParseTextReadsWhatToTextWrites) {
  // Midnight and noon are the edges of the 12-hour clock.
  for (const char* text : {"03/18/2022 7:00:00 PM", "01/01/0001 12:00:00 AM",
                           "12/31/9999 11:59:59 PM", "02/29/2024 12:30:05 PM"}) {
    DateTime t;
    ASSERT_TRUE(DateTime::ParseText(text, t)) << text;
    EXPECT_EQ(t.ToText(), text);
  }
  DateTime t;
  // Month and day may be read with one digit but are written with two; the hour is written without
  // padding.
  ASSERT_TRUE(DateTime::ParseText("3/8/2022 7:05:09 AM", t));
  EXPECT_EQ(t.ToText(), "03/08/2022 7:05:09 AM");
  ASSERT_TRUE(DateTime::ParseText("01/01/2022 12:00:00 AM", t));
  EXPECT_EQ(t.hour, 0);
  ASSERT_TRUE(DateTime::ParseText("01/01/2022 12:00:00 PM", t));
  EXPECT_EQ(t.hour, 12);
  for (const char* bad :
       {"", "03/18/2022 19:00:00", "03/18/2022 0:00:00 AM", "13/18/2022 7:00:00 PM",
        "02/30/2022 7:00:00 PM", "03/18/2022 7:60:00 PM", "03/18/2022 7:00:00 XM",
        "03/18/2022 7:00:00 PM tomorrow", "2022-03-18 19:00:00"}) {
    DateTime untouched;
    EXPECT_FALSE(DateTime::ParseText(bad, untouched)) << bad;
    // A failed parse leaves the caller's value as it was, checked here through the year.
    EXPECT_EQ(untouched.year, DateTime{}.year);
  }
}

}  // namespace
}  // namespace pt::test
