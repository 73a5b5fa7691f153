/*
 * Records input from a running engine into a file of JSON lines and checks what is written. The
 * first test feeds device events before each frame, keeps a text snapshot after it, then loads the
 * recording into a second engine and compares the snapshots frame by frame. The second drives the
 * engine from a script while recording, to see which script lines are passed on. Start comes
 * before the first event, and Finish before the file is read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// What a frame's input looks like to the game, in one line.
std::string Seen(Engine& engine) {
  Input& in = engine.GetService<Input>();
  // Numbers print with the stream's default six significant digits, so a smaller difference
  // between live and replayed values would not show.
  std::ostringstream s;
  s << in.GetKey(Key::W) << in.GetKeyDown(Key::W) << in.GetKeyUp(Key::W) << " mouse "
    << in.MousePosition().x << "," << in.MousePosition().y << in.GetMouseButton(0)
    << in.GetMouseButtonDown(0) << " scroll " << in.MouseScrollDelta().y << " pad "
    << in.GamepadConnected(0) << in.GetGamepadAxis(0, GamepadAxis::LeftX)
    << in.GetGamepadButton(0, GamepadButton::A) << " touch " << in.TouchSupported()
    << in.TouchCount();
  for (const Touch& t : in.Touches())
    s << "[" << t.fingerId << " " << static_cast<int>(t.phase) << " " << t.position.x << "]";
  s << " app " << engine.App().IsFocused() << engine.App().IsPaused() << " screen "
    << engine.App().ScreenWidth();
  return s.str();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A device feeding events between frames, as the window backend does while it polls: every
// kind of event is recorded, and the recording replayed into a fresh engine gives the same
// input frame by frame.
TEST(InputRecorderTest, ARecordedSessionReplaysToTheSameInputEveryFrame) {
  using Feed = std::function<void(Input&, Engine&)>;
  // Entry i is fed before frame i + 1, so the press in the second entry is recorded as frame 2.
  // The last entry feeds nothing and shows the state once the touch has ended.
  const std::vector<Feed> frames = {
      [](Input& in, Engine&) {
        in.SetKey(Key::W, true);
        in.SetGamepadConnected(0, true);
      },
      [](Input& in, Engine&) {
        in.SetMousePosition(Vec2(10, 10));
        in.SetMousePosition(Vec2(20, 30.25f));
        in.SetMouseButton(0, true);
      },
      [](Input& in, Engine&) {
        // 0.3 has no exact binary form, so this also tries how a number survives being written as
        // text and read back.
        in.SetGamepadAxis(0, GamepadAxis::LeftX, 0.3f);
        in.SetGamepadButton(0, GamepadButton::A, true);
        in.AddMouseScroll(Vec2(0, 1.5f));
        in.SetMouseButton(0, false);
      },
      [](Input& in, Engine&) {
        in.SetTouchScreenPresent(true);
        in.FeedTouch(1, Vec2(100, 100), TouchPhase::Began);
      },
      [](Input& in, Engine& e) {
        in.FeedTouch(1, Vec2(120.5f, 100), TouchPhase::Moved);
        e.App().SetScreenSize(800, 600);
      },
      [](Input& in, Engine&) {
        in.SendAppEvent(AppEvent::FocusLost);
        in.SendAppEvent(AppEvent::Pause);
      },
      [](Input& in, Engine&) {
        in.SendAppEvent(AppEvent::Resume);
        in.SendAppEvent(AppEvent::Focus);
        in.SetGamepadConnected(0, false);
      },
      [](Input& in, Engine&) { in.FeedTouch(0, Vec2(5, 5), TouchPhase::Began); },
      [](Input& in, Engine&) { in.FeedTouch(0, Vec2(6, 5), TouchPhase::Ended); },
      [](Input&, Engine&) {},
  };
  std::string file = TempFolder() + "/session.jsonl";
  std::vector<std::string> live, replayed;
  {
    Engine engine(HeadlessConfig());
    std::string error;
    ASSERT_TRUE(engine.GetService<InputRecorder>().Start(file, {{"seed", 7}}, error)) << error;
    for (const Feed& feed : frames) {
      feed(engine.GetService<Input>(), engine);
      engine.Frame();
      live.push_back(Seen(engine));
    }
    // Nine frames have run, so the closing quit line is numbered 10.
    engine.GetService<InputRecorder>().Finish();
  }
  std::string text = ReadFile(file);
  EXPECT_EQ(text.find(R"({"frame":0,"recording":{"seed":7}})"), 0u) << text;
  // The pointer's moves before the press fold into the press's line.
  EXPECT_NE(text.find(R"({"frame":2,"mouse":[20.0,30.25],"button":0,"down":true})"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("[10.0,10.0]"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"frame":10,"app":"quit"})"), std::string::npos) << text;
  {
    LogCapture log;
    Engine engine(HeadlessConfig());
    ASSERT_TRUE(engine.GetService<InputScript>().Load(file));
    for (size_t i = 0; i < frames.size(); ++i) {
      engine.Frame();
      replayed.push_back(Seen(engine));
    }
    // The streamed message is evaluated on failure alone, so Errors()[0] is not reached when the
    // list is empty.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    // The quit line is numbered 10, yet it has taken effect once the ninth frame is over.
    EXPECT_TRUE(engine.App().QuitRequested());
  }
  EXPECT_EQ(live, replayed);
}

// Lines the game gets from a script but no device gives (clicks, calls, the stick's lines) are
// kept as they are; lines nothing handled are left out.
TEST(InputRecorderTest, ScriptLinesWithoutADeviceAreKeptAsTheyAre) {
  std::string file = TempFolder() + "/scripted.jsonl";
  Engine engine(HeadlessConfig());
  LogCapture log;
  std::string error;
  ASSERT_TRUE(engine.GetService<InputRecorder>().Start(file, {}, error)) << error;
  auto& script = engine.GetService<InputScript>();
  // An empty handler is enough for the click line to count as handled and be recorded; stick gets
  // none and is dropped.
  script.SetHandler("click", [](const nlohmann::json&) {});
  script.LoadText(R"({"frame": 2, "click": "Canvas/Play"}
{"frame": 2, "key": "Space", "down": true}
{"frame": 3, "stick": [0, 1]})",
                  "in.jsonl");
  // Three frames reach the stick line too, so its absence from the recording does not come from
  // stopping early.
  engine.RunFrames(3);
  engine.GetService<InputRecorder>().Finish();
  std::string text = ReadFile(file);
  EXPECT_NE(text.find(R"({"frame":2,"click":"Canvas/Play"})"
                      "\n"
                      R"({"frame":2,"key":"Space","down":true})"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("stick"), std::string::npos) << text;
}

}  // namespace
}  // namespace pt::test
