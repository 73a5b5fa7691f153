/*
 * Puts hand-made SDL events into SDL's queue and checks how the backend turns them into Input
 * state, window callbacks, pause and quit. The fixture's helpers build the events, and
 * Engine::Frame or WaitWhileUnfocused then draws them through the backend. SDL has one event queue
 * for the whole process, so what one test or engine leaves there is seen by the next to read it.
 * SDL measures y from the top and Input from the bottom, so the expected positions are flipped
 * within a height of 720.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Events pushed into SDL's queue reach the game through the backend exactly as a device's would.
class SdlInputBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.SetBackend(std::make_unique<SdlInputBackend>());
    // Empties the shared queue so that no event from an earlier test reaches this one. It comes
    // after the backend is set, so anything queued during that step is dropped too.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Inside the fixture this name hides the Key enum, which is why the tests write pt::Key::W.
  void Key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  // A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL itself made from a finger; the
  // default stands for a real mouse.
  void Mouse(int x, int y, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1. A device of
  // SDL_MOUSE_TOUCHID marks a touch made from the mouse, so the default must be some other id.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  Engine engine{HeadlessConfig()};
  Input& input = engine.GetService<Input>();
};

TEST_F(SdlInputBackendTest, KeysGiveEdgesAndRepeatsAreNoNewPress) {
  Key(SDLK_w, true);
  engine.Frame();
  EXPECT_TRUE(input.GetKeyDown(pt::Key::W));
  // The key is still down, and the system sends repeats for it. They must not look like a second
  // press.
  Key(SDLK_w, true, /*repeat=*/true);
  engine.Frame();
  EXPECT_TRUE(input.GetKey(pt::Key::W));
  EXPECT_FALSE(input.GetKeyDown(pt::Key::W));
  Key(SDLK_w, false);
  engine.Frame();
  EXPECT_TRUE(input.GetKeyUp(pt::Key::W));
}

TEST_F(SdlInputBackendTest, F11AsksTheWindowToToggleFullscreen) {
  int toggles = 0;
  WindowCallbacks callbacks;
  callbacks.toggleFullscreen = [&] { ++toggles; };
  input.SetWindowCallbacks(callbacks);
  // One real press and one repeat in the same frame. If the repeat counted, the window would
  // toggle twice and end up where it started.
  Key(SDLK_F11, true);
  Key(SDLK_F11, true, true);
  engine.Frame();
  EXPECT_EQ(toggles, 1);
}

TEST_F(SdlInputBackendTest, MouseIsOneTouchAndPositionsTurnYUp) {
  Mouse(100, 20, true);
  engine.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  // 20 from the top is 720 - 20 = 700 from the bottom.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 720 - 20));
  // The top-down reading turns y over again and gives back the value SDL sent.
  EXPECT_EQ(input.MousePositionTopDown(), Vec2(100, 20));
  Mouse(100, 20, false);
  engine.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputBackendTest, OneFingerIsOneTouchEvenWithSdlsMadeUpMouseEvents) {
  Finger(SDL_FINGERDOWN, 555, 0.5f, 0.25f);
  // SDL sends this copy of the finger's press as a mouse event at the same spot. Counting it would
  // give two touches for one finger.
  Mouse(640, 180, true, SDL_TOUCH_MOUSEID);
  engine.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "SDL's finger ids become small ones";
  // 0.5 of the width is 640. 0.25 of the height is 180 from the top, which is 720 - 180 = 540 from
  // the bottom.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(640, 540));
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  // The second finger goes down in the same frame in which the first one lifts. The first still
  // holds id 0 for that frame, so the new one gets 1.
  Finger(SDL_FINGERDOWN, 999, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 555, 0.5f, 0.25f);
  Mouse(640, 180, false, SDL_TOUCH_MOUSEID);
  engine.Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

  // Touches that SDL makes up from the mouse are not counted again.
  Finger(SDL_FINGERDOWN, 1, 0.3f, 0.3f, SDL_MOUSE_TOUCHID);
  engine.Frame();
  // Only the finger with SDL id 999 is left: the one that lifted has gone and the one made from
  // the mouse was ignored.
  EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(SdlInputBackendTest, LosingFocusPausesAndReleasesEverything) {
  std::vector<bool> focusSeen;
  WindowCallbacks callbacks;
  callbacks.focusChanged = [&](bool f) { focusSeen.push_back(f); };
  input.SetWindowCallbacks(callbacks);
  // No key-up event is sent for A in this test. The release checked below can only come from the
  // loss of focus.
  Key(SDLK_a, true);
  engine.Frame();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Frame();
  EXPECT_TRUE(engine.App().IsPaused());
  EXPECT_FALSE(engine.App().IsFocused());
  EXPECT_TRUE(input.GetKeyUp(pt::Key::A)) << "a key let go in another window is released";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  engine.Frame();
  EXPECT_FALSE(engine.App().IsPaused());
  EXPECT_TRUE(engine.App().IsFocused());
  EXPECT_EQ(focusSeen, (std::vector<bool>{false, true}));
}

TEST_F(SdlInputBackendTest, UnfocusedGameWaitsUntilTheFocusComesBack) {
  EXPECT_FALSE(input.WaitWhileUnfocused()) << "a focused game never waits";
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Frame();
  ASSERT_TRUE(engine.App().IsPaused());
  int64_t frame = engine.GetTime().FrameCount();
  // The event is queued before the call because the wait only returns once something ends it; with
  // an empty queue the test would hang here.
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(input.WaitWhileUnfocused());
  // The wait handles the event itself, so pause and focus are already back before another frame
  // runs.
  EXPECT_FALSE(engine.App().IsPaused());
  EXPECT_TRUE(engine.App().IsFocused());
  EXPECT_EQ(engine.GetTime().FrameCount(), frame) << "no frame ran while waiting";

  // A quit asked for while out of focus ends the wait too.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Frame();
  ASSERT_FALSE(engine.App().IsFocused());
  Window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(input.WaitWhileUnfocused());
  EXPECT_TRUE(engine.App().QuitRequested());
}

TEST_F(SdlInputBackendTest, ClosingTheWindowQuitsUnlessTheWindowTakesIt) {
  Window(SDL_WINDOWEVENT_CLOSE);
  engine.Frame();
  EXPECT_TRUE(engine.App().QuitRequested());

  // A second engine with its own backend and callbacks. The first one runs no more frames, so it
  // cannot take the next close event out of the shared queue.
  Engine other{HeadlessConfig()};
  Input& otherInput = other.GetService<Input>();
  otherInput.SetBackend(std::make_unique<SdlInputBackend>());
  int closes = 0;
  WindowCallbacks callbacks;
  callbacks.closeRequested = [&] { ++closes; };
  otherInput.SetWindowCallbacks(callbacks);
  Window(SDL_WINDOWEVENT_CLOSE);
  other.Frame();
  EXPECT_EQ(closes, 1);
  // With a closeRequested callback in place the window decides, so the app is not asked to quit;
  // without one, as above, closing means quitting.
  EXPECT_FALSE(other.App().QuitRequested());
}

}  // namespace
}  // namespace pt::test
