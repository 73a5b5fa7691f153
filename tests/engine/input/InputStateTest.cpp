/*
 * Feeds InputState directly, without an engine or a backend, and checks what it reads back. A test
 * sets keys, mouse, touches or gamepad values, calls Commit with the frame time and then reads the
 * result. Commit is the frame boundary: it turns what was set since the last one into press and
 * release edges, touch phases and axis motion. A Commit with nothing set is a quiet frame, in
 * which edges end, held things stay held and axes keep gliding.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Thirty frames a second. The axis tests rely on it: a rate per second moves an axis by rate / 30
// on each Commit.
constexpr double kFrame = 1.0 / 30.0;

// The three ways to ask about a key. The expected values below are written as bare braces, so the
// order held, down, up must not change.
struct KeyRead {
  bool held, down, up;
};

KeyRead Read(const InputState& s, Key k) {
  return {s.GetKey(k), s.GetKeyDown(k), s.GetKeyUp(k)};
}

// Checks each of the three reads on its own, so a failure shows which one is wrong; `when` names
// the step, because the reported line is in this helper.
void ExpectKey(const InputState& s, Key k, KeyRead want, const std::string& when) {
  KeyRead got = Read(s, k);
  EXPECT_EQ(got.held, want.held) << when;
  EXPECT_EQ(got.down, want.down) << when;
  EXPECT_EQ(got.up, want.up) << when;
}

TEST(InputStateTest, KeyEdgesLastExactlyOneFrame) {
  InputState s;
  s.SetKey(Key::W, true);
  s.Commit(kFrame);
  ExpectKey(s, Key::W, {true, true, false}, "pressed");
  EXPECT_TRUE(s.GetKeyDown("w")) << "names ignore case";
  s.SetKey(Key::W, true);  // a repeat while held is no new press
  s.Commit(kFrame);
  ExpectKey(s, Key::W, {true, false, false}, "held");
  s.SetKey("W", false);
  s.Commit(kFrame);
  ExpectKey(s, Key::W, {false, false, true}, "released");
  s.Commit(kFrame);
  ExpectKey(s, Key::W, {false, false, false}, "after");
}

TEST(InputStateTest, TapShorterThanAFrameStillShowsItsPress) {
  InputState s;
  // Press and release both arrive before the Commit, as a quick tap does between two frames.
  s.SetKey(Key::Space, true);
  s.SetKey(Key::Space, false);
  s.Commit(kFrame);
  // The key ends up released, so it is not held, but both edges are shown in the same frame. Code
  // that only waits for the press still sees the tap.
  ExpectKey(s, Key::Space, {false, true, true}, "tap");
  s.SetKey(Key::Escape, false);  // released without a press: nothing
  s.Commit(kFrame);
  ExpectKey(s, Key::Escape, {false, false, false}, "stray release");
}

TEST(InputStateTest, UnknownNamesAreReportedOnceAndReadNothing) {
  LogCapture log;
  InputState s;
  EXPECT_FALSE(s.SetKey("NoSuchKey", true));
  EXPECT_FALSE(s.GetKey("NoSuchKey"));
  EXPECT_FALSE(s.GetKeyDown("NoSuchKey"));
  EXPECT_EQ(s.GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(s.GetAxis("Sideways"), 0.0f);
  // The set and both reads used the same unknown name and gave one message between them, so
  // polling a misspelt name every frame does not flood the log.
  EXPECT_EQ(log.Count("no key is named 'NoSuchKey'"), 1);
  EXPECT_EQ(log.Count("no axis is named 'Sideways'"), 1);
  // An index out of range gives a default touch with finger id 0 and a message.
  EXPECT_EQ(s.GetTouch(3).fingerId, 0);
  EXPECT_TRUE(log.Contains("GetTouch index out of range"));
}

TEST(InputStateTest, MouseStandsInForOneTouchWithoutATouchScreen) {
  // No touch screen is declared here, which is what lets the left mouse button act as a finger.
  InputState s;
  s.SetMousePosition({100, 200});
  s.SetMouseButton(0, true);
  s.Commit(kFrame);
  ASSERT_EQ(s.TouchCount(), 1);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(s.GetTouch(0).fingerId, kMouseTouchId);
  EXPECT_TRUE(s.GetMouseButtonDown(0));

  s.SetMousePosition({110, 195});
  s.Commit(kFrame);
  ASSERT_EQ(s.TouchCount(), 1);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
  // 110 - 100 = 10 and 195 - 200 = -5, measured from the position at the last Commit.
  EXPECT_EQ(s.GetTouch(0).deltaPosition, Vec2(10, -5));
  EXPECT_EQ(s.GetTouch(0).position, Vec2(110, 195));
  EXPECT_EQ(s.GetAxis("Mouse X"), 10 * InputState::kMouseAxisScale);

  // Nothing was set since the last Commit, so the touch turns stationary and its delta goes back
  // to zero, while the button stays held.
  s.Commit(kFrame);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(s.GetTouch(0).deltaPosition, Vec2(0));
  EXPECT_TRUE(s.GetMouseButton(0));

  s.SetMouseButton(0, false);
  s.Commit(kFrame);
  // A released touch stays in the list for one frame with the phase Ended, so a game can see it
  // end; the next Commit drops it.
  ASSERT_EQ(s.TouchCount(), 1);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(s.GetMouseButtonUp(0));
  s.Commit(kFrame);
  EXPECT_EQ(s.TouchCount(), 0);

  // The right button is no finger.
  s.SetMouseButton(1, true);
  s.Commit(kFrame);
  EXPECT_EQ(s.TouchCount(), 0);
  EXPECT_TRUE(s.GetMouseButtonDown(1));
}

TEST(InputStateTest, OnATouchScreenOneFingerIsOneTouchAndPressesButtonZero) {
  InputState s;
  s.SetTouchScreenPresent(true);
  s.FeedTouch(0, {50, 60}, TouchPhase::Began);
  s.SetMousePosition({50, 60});  // what a platform might also report for the same finger
  s.SetMouseButton(0, true);
  s.Commit(kFrame);
  ASSERT_EQ(s.TouchCount(), 1);
  // The finger, the mouse position and the mouse button all described one contact. The entry that
  // remains is the finger's, not one made from the mouse.
  EXPECT_FALSE(s.GetTouch(0).fromMouse);
  EXPECT_TRUE(s.GetMouseButtonDown(0));
  EXPECT_EQ(s.MousePosition(), Vec2(50, 60));

  // Finger 1 is fed before finger 0 moves, yet finger 0 keeps index 0 below.
  s.FeedTouch(1, {300, 60}, TouchPhase::Began);
  s.FeedTouch(0, {55, 70}, TouchPhase::Moved);
  s.Commit(kFrame);
  ASSERT_EQ(s.TouchCount(), 2);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(s.GetTouch(1).fingerId, 1);
  EXPECT_FALSE(s.GetMouseButtonDown(0)) << "a second finger is no second press";
}

TEST(InputStateTest, TouchBeganAndEndedInOneFrameEndsTheFrameAfter) {
  InputState s;
  // Both ends of the touch arrive before one Commit. A touch has a single phase per frame, so the
  // end is held back to the next frame, or the game would never see it begin.
  s.FeedTouch(2, {10, 10}, TouchPhase::Began);
  s.FeedTouch(2, {12, 10}, TouchPhase::Ended);
  s.Commit(kFrame);
  ASSERT_EQ(s.TouchCount(), 1);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
  s.Commit(kFrame);
  ASSERT_EQ(s.TouchCount(), 1);
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
  // The held-back end keeps its own position, 12, not the 10 where the touch began.
  EXPECT_EQ(s.GetTouch(0).position, Vec2(12, 10));
  s.Commit(kFrame);
  EXPECT_EQ(s.TouchCount(), 0);
}

TEST(InputStateTest, FocusLossReleasesKeysAndCancelsTouches) {
  InputState s;
  s.SetKey(Key::D, true);
  s.FeedTouch(0, {10, 10}, TouchPhase::Began);
  s.Commit(kFrame);
  // The key and the finger are let go without an event for either; the edges show on the next
  // Commit.
  s.ReleaseAll();
  s.Commit(kFrame);
  ExpectKey(s, Key::D, {false, false, true}, "released by focus loss");
  ASSERT_EQ(s.TouchCount(), 1);
  // The touch is cancelled, not ended, so a game can tell an interrupted touch from a finger that
  // was lifted.
  EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
  // No mouse was used: the finger had pressed button zero, so cancelling it releases that button
  // too.
  EXPECT_TRUE(s.GetMouseButtonUp(0));
}

TEST(InputStateTest, KeyAxesGlideAtTheirRatesAndRawAxesJump) {
  InputState s;
  // What a held key adds to an axis in one frame of 1/30 second.
  const float step = InputState::kAxisSensitivity / 30.0f;
  s.SetKey(Key::D, true);
  s.Commit(kFrame);
  EXPECT_NEAR(s.GetAxis("Horizontal"), step, 1e-5f);
  EXPECT_EQ(s.GetAxisRaw("Horizontal"), 1.0f);
  for (int i = 0; i < 30; ++i) s.Commit(kFrame);
  EXPECT_EQ(s.GetAxis("Horizontal"), 1.0f) << "capped at 1";

  // Pushing the other way starts from zero at once.
  s.SetKey(Key::D, false);
  s.SetKey(Key::Left, true);
  s.Commit(kFrame);
  // The axis stood at 1. Without the reset to zero on a change of direction it would now read 1 -
  // step and lag behind the key.
  EXPECT_NEAR(s.GetAxis("Horizontal"), -step, 1e-5f);

  // Both ways at once cancel; let go and gravity brings it back to rest.
  s.SetKey(Key::Right, true);
  s.Commit(kFrame);
  EXPECT_EQ(s.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(s.GetAxis("Horizontal"), 0.0f, 1e-5f);

  s.SetKey(Key::Left, false);
  s.SetKey(Key::Right, false);
  s.SetKey(Key::W, true);
  for (int i = 0; i < 5; ++i) s.Commit(kFrame);
  // Five frames keep the axis short of its cap, so the fall checked next starts from a known
  // value.
  EXPECT_NEAR(s.GetAxis("Vertical"), 5 * step, 1e-5f);
  s.SetKey(Key::W, false);
  s.Commit(kFrame);
  // After the release the axis falls at the gravity rate, not the sensitivity rate, and is still
  // on its way down while the raw value is already zero.
  EXPECT_NEAR(s.GetAxis("Vertical"), 5 * step - InputState::kAxisGravity / 30.0f, 1e-5f);
  EXPECT_EQ(s.GetAxisRaw("Vertical"), 0.0f);
}

TEST(InputStateTest, GamepadStickDrivesTheAxesPastItsDeadZone) {
  InputState s;
  s.SetGamepadConnected(0, true);
  s.SetGamepadAxis(0, GamepadAxis::LeftX, 0.1f);
  s.Commit(kFrame);
  EXPECT_EQ(s.GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
  s.SetGamepadAxis(0, GamepadAxis::LeftY, -1.0f);
  s.SetGamepadButton(0, GamepadButton::A, true);
  s.Commit(kFrame);
  // The stick sets the axis to its full value within one Commit, while a key would have moved it
  // by one step only.
  EXPECT_EQ(s.GetAxis("Vertical"), -1.0f);
  EXPECT_TRUE(s.GetButtonDown("Fire1"));
  s.SetGamepadConnected(0, false);
  s.Commit(kFrame);
  EXPECT_EQ(s.GetAxis("Vertical"), 0.0f);
  EXPECT_TRUE(s.GetButtonUp("Fire1")) << "unplugging releases its buttons";
}

TEST(InputStateTest, Fire1IsTheLeftMouseButtonOrLeftCtrl) {
  InputState s;
  s.SetMouseButton(0, true);
  s.Commit(kFrame);
  EXPECT_TRUE(s.GetButtonDown("Fire1"));
  s.Commit(kFrame);
  EXPECT_TRUE(s.GetButton("Fire1"));
  EXPECT_FALSE(s.GetButtonDown("Fire1"));
  // The mouse lets go and Ctrl goes down before the same Commit.
  s.SetMouseButton(0, false);
  s.SetKey(Key::LeftCtrl, true);
  s.Commit(kFrame);
  // The new press counts although Fire1 was already held through the mouse the frame before, so
  // each input bound to the button brings its own press edge.
  EXPECT_TRUE(s.GetButtonDown("Fire1"));
}

}  // namespace
}  // namespace pt::test
