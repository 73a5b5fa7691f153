/*
 * Checks what the scheduler does over time: delayed and repeating calls, time scale and hold, and
 * coroutines tied to a component. A headless frame lasts 1/30 s, so due times turn into exact
 * frame counts, found by running frames until a counter changes. Recorder counts the calls, and
 * Runner keeps the steps its coroutines reach.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/core/Scheduler.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class ScheduleTest : public ::testing::Test {
 protected:
  Engine engine{HeadlessConfig()};
  // Runs one frame so that Start is over and FrameCount is 1 when a test begins, then clears the
  // journal.
  Recorder* Make() {
    auto* r = engine.CreateObject("A")->AddComponent<Recorder>();
    engine.Frame();
    Recorder::Journal().clear();
    return r;
  }
  // Runs a frame before each check, so the result counts from 1 and a condition that is already
  // true still costs a frame. Gives -1 when the limit is reached.
  int FramesUntil(const std::function<bool()>& done, int limit = 10000) {
    for (int i = 1; i <= limit; ++i) {
      engine.Frame();
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(ScheduleTest, DelayedCallWaitsTheFirstFrameAtOrPastItsTime) {
  auto* r = Make();
  r->Invoke("Tick", 0.54);
  EXPECT_TRUE(r->IsInvoking("Tick"));
  // 0.54 s is 16.2 frames of 1/30 s: it fires in the 17th.
  EXPECT_EQ(FramesUntil([&] { return r->count == 1; }), 17);
  EXPECT_FALSE(r->IsInvoking("Tick"));
}

TEST_F(ScheduleTest, RepeatingCallKeepsItsRhythmForMinutes) {
  auto* r = Make();
  r->InvokeRepeating("Tick", 1.0, 1.0);
  std::vector<int64_t> fired;
  int last = 0;
  // 5400 frames are 180 s. Make used frame 1, so the calls land on frames 31, 61 and so on to
  // 5401, the last one run; a final call even one frame late would leave 179.
  for (int i = 0; i < 30 * 60 * 3; ++i) {
    engine.Frame();
    if (r->count != last) {
      last = r->count;
      fired.push_back(engine.GetTime().FrameCount());
    }
  }
  ASSERT_EQ(fired.size(), 180u);
  for (size_t i = 0; i < fired.size(); ++i)
    EXPECT_EQ(fired[i], 1 + 30 * static_cast<int64_t>(i + 1));
}

TEST_F(ScheduleTest, RepeatingCallCancelledFromInsideItselfStops) {
  auto* r = Make();
  r->InvokeRepeating("StopTicking", 0.1, 0.1);
  // A second of frames leaves room for about ten calls, so a count of 1 shows that the cancel took
  // effect.
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_EQ(r->count, 1);
  EXPECT_FALSE(r->IsInvoking());
}

TEST_F(ScheduleTest, TimeScaleZeroFreezesGameTimeAndPhysics) {
  auto* r = Make();
  r->Invoke("Tick", 0.2);
  engine.GetTime().SetTimeScale(0);
  double t = engine.GetTime().GameTime();
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_EQ(engine.GetTime().GameTime(), t);
  EXPECT_EQ(r->count, 0);
  for (const auto& e : Recorder::Journal()) EXPECT_NE(e, "R:FixedUpdate");
  engine.GetTime().SetTimeScale(1);
  // None of the 0.2 s passed while time was frozen, so the full 6 frames of 1/30 s are still to
  // run.
  EXPECT_EQ(FramesUntil([&] { return r->count == 1; }), 6);
}

TEST_F(ScheduleTest, AHeldClockStandsStillAtAnyScaleAndKeepsTheScale) {
  auto* r = Make();
  r->Invoke("Tick", 0.2);
  engine.GetTime().SetTimeScale(2);
  engine.GetTime().SetHeld(true);
  double t = engine.GetTime().GameTime();
  double unscaled = engine.GetTime().UnscaledTime();
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_EQ(engine.GetTime().GameTime(), t);
  EXPECT_DOUBLE_EQ(engine.GetTime().UnscaledTime(), unscaled + 1.0);
  EXPECT_EQ(engine.GetTime().TimeScale(), 2.0f);
  EXPECT_EQ(r->count, 0);
  for (const auto& e : Recorder::Journal()) EXPECT_NE(e, "R:FixedUpdate");
  engine.GetTime().SetHeld(false);
  // 0.2 s at double speed.
  EXPECT_EQ(FramesUntil([&] { return r->count == 1; }), 3);
}

class Runner : public Component {
 public:
  static void Reflect(TypeBuilder<Runner>& t) { t.Method("Count", &Runner::Count); }
  // Waits after each step, the last one too, so Count(3) needs one more frame after recording 3
  // before it ends.
  Routine Count(int upTo) {
    for (int i = 1; i <= upTo; ++i) {
      steps.push_back(i);
      co_await NextFrame();
    }
  }
  Routine Give() {
    co_yield false;
    co_yield true;
  }
  Routine Parent() {
    steps.push_back(100);
    // The awaited routine hands back its last yielded value, here true. any_cast throws if that
    // value is not a bool.
    std::any last = co_await Give();
    got = std::any_cast<bool>(last);
    steps.push_back(200);
  }
  Routine Sleep(double s) {
    co_await WaitForSeconds(s);
    steps.push_back(-1);
  }
  std::vector<int> steps;
  bool got = false;
};

TEST_F(ScheduleTest, RoutineRunsAtOnceUpToItsFirstWait) {
  auto* c = engine.CreateObject("A")->AddComponent<Runner>();
  RoutineHandle h = c->StartCoroutine(c->Count(3));
  EXPECT_EQ(c->steps, (std::vector<int>{1}));
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(c->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(h.IsRunning());
  engine.Frame();
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(ScheduleTest, RoutineWaitsOnAnotherAndReadsItsLastValue) {
  auto* c = engine.CreateObject("A")->AddComponent<Runner>();
  c->StartCoroutine(c->Parent());
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(c->steps, (std::vector<int>{100, 200}));
  EXPECT_TRUE(c->got);
}

TEST_F(ScheduleTest, DisabledComponentRoutinesGoOnButDeactivationStopsThem) {
  auto* c = engine.CreateObject("A")->AddComponent<Runner>();
  c->StartCoroutine(c->Count(10));
  // The second step is still taken while the component is disabled; once the object is inactive,
  // the third does not come.
  c->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(c->steps.size(), 2u);
  c->GetGameObject().SetActive(false);
  engine.Frame();
  EXPECT_EQ(c->steps.size(), 2u);
}

TEST_F(ScheduleTest, RoutineNeverOutlivesItsComponent) {
  auto* c = engine.CreateObject("A")->AddComponent<Runner>();
  c->StartCoroutine(c->Sleep(0.2));
  engine.Destroy(&c->GetGameObject());
  // Twenty frames go far past 0.2 s, so a wait that outlived the component would have come due by
  // the end.
  for (int i = 0; i < 20; ++i) engine.Frame();
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
}

TEST_F(ScheduleTest, RoutineByNameWithArgument) {
  auto* c = engine.CreateObject("A")->AddComponent<Runner>();
  c->StartCoroutine("Count", 2);
  engine.Frame();
  EXPECT_EQ(c->steps, (std::vector<int>{1, 2}));
}

PT_REGISTER_COMPONENT(Runner);

}  // namespace
}  // namespace pt::test
