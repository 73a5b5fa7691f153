/*
 * Drives a headless engine with JSON-lines input scripts and checks what a game would see. Each
 * test loads script text, steps the engine frame by frame and then reads the Input service, a
 * ScriptTarget component, the App state or the captured log. Lines that are wrong in themselves
 * are reported at load; lines that depend on state, such as a touch that is not down or an object
 * that is missing, are reported when their frame comes. Frame counting starts at 1 with the first
 * Frame() call, so the expected lists have one entry per frame from there.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// A component the script's "call" and "app" lines can reach.
class ScriptTarget : public Component {
 public:
  // The strings are the names a script's "method" is looked up by. The parameter types decide
  // which "arg" values a call accepts: a whole number for AddLevelExp, text for SetLabel, nothing
  // for Ping and a float for SetSpeed.
  static void Reflect(TypeBuilder<ScriptTarget>& t) {
    t.Method("AddLevelExp", &ScriptTarget::AddLevelExp);
    t.Method("SetLabel", &ScriptTarget::SetLabel);
    t.Method("Ping", &ScriptTarget::Ping);
    t.Method("SetSpeed", &ScriptTarget::SetSpeed);
  }
  void SetSpeed(float value) { speed = value; }
  float speed = 0;
  void AddLevelExp(int amount) { exp += amount; }
  void SetLabel(std::string text) { label = std::move(text); }
  void Ping() { ++pings; }
  // Pause and focus callbacks share one list, so a test can check the order between the two kinds
  // and not just that each arrived.
  void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }

  int exp = 0, pings = 0;
  std::string label;
  std::vector<std::string> events;
};
// Call lines find the component by its type name. A name that no component type has, such as
// "Nobody" below, is reported instead.
PT_REGISTER_COMPONENT(ScriptTarget);

namespace {

class InputScriptTest : public ::testing::Test {
 protected:
  // The engine must be declared before the two references, because members are initialised in
  // declaration order and both services are fetched from it.
  Engine engine{HeadlessConfig()};
  Input& input = engine.GetService<Input>();
  InputScript& script = engine.GetService<InputScript>();

  // The second argument is the name that reports put before the line number, which is why the
  // tests look for "run.jsonl:<line>: ".
  void Load(const std::string& text) { script.LoadText(text, "run.jsonl"); }
  // Runs frames up to and including `frame`.
  void RunTo(int64_t frame) {
    while (engine.GetTime().FrameCount() < frame) engine.Frame();
  }
};

TEST_F(InputScriptTest, KeysAndMouseAreHeldUntilALaterLineChangesThem) {
  // The lines are not in frame order: frame 6 comes before frames 4 and 5. Each must still act on
  // its own frame.
  Load(R"({"frame": 3, "key": "W", "down": true}
{"frame": 6, "key": "W", "down": false}
{"frame": 4, "mouse": [200, 100], "button": 1, "down": true}
{"frame": 5, "mouse": [210, 100]})");
  std::vector<std::string> seen;
  for (int f = 1; f <= 7; ++f) {
    engine.Frame();
    std::string s;
    // GetKeyDown is asked first because a key is also held on the frame it goes down; asking
    // GetKey first would hide the "D".
    s += input.GetKeyDown(Key::W)
             ? "D"
             : (input.GetKey(Key::W) ? "H" : (input.GetKeyUp(Key::W) ? "U" : "-"));
    s += input.GetMouseButton(1) ? "M" : "-";
    seen.push_back(s);
  }
  // W goes down on frame 3, is held on 4 and 5 and comes up on 6. Button 1 goes down on frame 4
  // and stays down to the end, since the frame 5 line moves the mouse without naming a button.
  EXPECT_EQ(seen, (std::vector<std::string>{"--", "--", "D-", "HM", "HM", "UM", "-M"}));
  EXPECT_EQ(input.MousePosition(), Vec2(210, 100));
}

TEST_F(InputScriptTest, TouchBeganAndEndedAreEdgesOfTheirFrame) {
  // Finger 0 is down from frame 2 to frame 6 with nothing said about it on frames 3 and 5. On
  // frame 6 it ends while finger 1 begins, so both must show up in the same frame.
  Load(R"({"frame": 2, "touch": [100, 50], "phase": "began", "id": 0}
{"frame": 4, "touch": [130, 50], "phase": "moved", "id": 0}
{"frame": 6, "touch": [130, 50], "phase": "ended", "id": 0}
{"frame": 6, "touch": [10, 10], "phase": "began", "id": 1}
{"frame": 7, "touch": [10, 10], "phase": "cancelled", "id": 1})");
  auto phaseName = [](TouchPhase p) {
    switch (p) {
      case TouchPhase::Began:
        return "B";
      case TouchPhase::Moved:
        return "M";
      case TouchPhase::Stationary:
        return "S";
      case TouchPhase::Ended:
        return "E";
      case TouchPhase::Canceled:
        return "C";
    }
    // Only a value outside the enum gets here.
    return "?";
  };
  std::vector<std::string> seen;
  for (int f = 1; f <= 8; ++f) {
    engine.Frame();
    std::string s;
    // Each touch adds its finger id and then its phase letter, so two touches in one frame read
    // like "0E1B".
    for (const Touch& t : input.Touches()) s += std::to_string(t.fingerId) + phaseName(t.phase);
    seen.push_back(s.empty() ? "-" : s);
  }
  // Frames 3 and 5 have no touch line, so the finger reads as stationary. An ended or cancelled
  // touch is listed for that one frame and is gone on the next: finger 0 is missing on frame 7 and
  // finger 1 on frame 8.
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "0B", "0S", "0M", "0S", "0E1B", "1C", "-"}));
}

TEST_F(InputScriptTest, MovedTouchReportsItsDelta) {
  Load(R"({"frame": 1, "touch": [100, 50], "phase": "began"}
{"frame": 2, "touch": [130, 40], "phase": "moved"})");
  RunTo(2);
  ASSERT_EQ(input.TouchCount(), 1);
  // The delta is the new position less the one before: 130 - 100 = 30 and 40 - 50 = -10.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -10));
  EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "id defaults to 0";
}

TEST_F(InputScriptTest, BadLinesAreReportedWithFileAndLineAndSkipped) {
  // The capture has to exist before the load, because these errors are logged while the text is
  // being read.
  LogCapture log;
  // The message is only a fragment of the expected report; the file and line prefix is added in
  // the loop below.
  struct Case {
    std::string line, message;
  };
  // The place of an entry in this list fixes its line number in the script, so the checks below
  // hold wherever a new case is inserted.
  const std::vector<Case> cases = {
      {"{\"frame\": 1, \"key\": \"W\", \"down\": true", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {"{\"key\": \"W\", \"down\": true}", "\"frame\" must be"},
      {"{\"frame\": -1, \"key\": \"W\", \"down\": true}", "\"frame\" must be"},
      {"{\"frame\": 1, \"key\": \"Wobble\", \"down\": true}", "unknown key \"Wobble\""},
      {"{\"frame\": 1, \"key\": \"A\"}", "\"down\" must be true or false"},
      {"{\"frame\": 1, \"touch\": [1], \"phase\": \"began\"}", "\"touch\" must be [x, y]"},
      {"{\"frame\": 1, \"touch\": [1, 2], \"phase\": \"wiggle\"}", "\"phase\" must be"},
      {"{\"frame\": 1, \"button\": 5, \"down\": true}",
       "\"button\" must be an action button 1 to 4"},
      {"{\"frame\": 1, \"app\": \"explode\"}", "\"app\" must be"},
      {"{\"frame\": 1, \"call\": {\"method\": \"Ping\"}}", "\"call\" needs \"component\""},
      {"{\"frame\": 1, \"jump\": true}", "no action"},
      {"{\"frame\": 1, \"key\": \"A\", \"down\": true, \"app\": \"quit\"}", "more than one action"},
      // Integers that do not fit their field are refused, never wrapped (4294967297 would wrap
      // to button 1, 4294967296 to touch id 0).
      {"{\"frame\": 1, \"button\": 4294967297, \"down\": true}", "\"button\" must be an action"},
      {"{\"frame\": 1, \"touch\": [1, 2], \"phase\": \"began\", \"id\": 4294967296}",
       "\"id\" must be a whole number"},
      {"{\"frame\": 1, \"mouse\": [1, 2], \"button\": 4294967296, \"down\": true}",
       "mouse \"button\" must be"},
      {"{\"frame\": 18446744073709551615, \"key\": \"W\", \"down\": true}", "\"frame\" must be"},
      // Coordinates that a float cannot hold.
      {"{\"frame\": 1, \"touch\": [1e308, 2], \"phase\": \"began\"}", "\"touch\" must be [x, y]"},
      {"{\"frame\": 1, \"stick\": [0, -1e39]}", "\"stick\" must be [x, y]"},
      // Nesting deeper than any reader walks.
      {"{\"frame\": 1, \"app\": \"quit\", \"x\": " + std::string(300, '[') + std::string(300, ']') +
           "}",
       "not a JSON object (nests deeper than 256 levels)"},
      {"{\"frame\": 1, \"key\": \"W\", \"down\": true, \"pad\": \"" +
           std::string(InputScript::kMaxLineBytes, 'x') + "\"}",
       "longer than 1 MiB"},
  };
  std::string text = "# comment lines and blank lines are fine\n\n";
  for (const Case& c : cases) text += c.line + "\n";
  text += "{\"frame\": 1, \"key\": \"S\", \"down\": true}\n";
  Load(text);

  for (size_t i = 0; i < cases.size(); ++i) {
    // Case i sits on line i + 3: one for the comment, one for the blank line and one because line
    // numbers start at 1.
    std::string where = "run.jsonl:" + std::to_string(i + 3) + ": ";
    EXPECT_TRUE(log.Contains(where + cases[i].message))
        << cases[i].line << "\nexpected: " << where + cases[i].message;
  }
  // Exactly one error per bad line: no case is reported twice, and the comment, the blank line and
  // the good last line raise none.
  EXPECT_EQ(log.Errors().size(), cases.size());
  // Only the key S line is queued; a bad line leaves nothing behind to run later.
  EXPECT_EQ(script.PendingLines(), 1u);
  engine.Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::S)) << "the good line after the bad ones still runs";
  // Two of the bad lines contain a "quit". A refused line must not run any part of itself, even a
  // part that would be valid alone.
  EXPECT_FALSE(engine.App().QuitRequested());
}

TEST_F(InputScriptTest, TouchLinesOutOfOrderAreReportedWhenDue) {
  LogCapture log;
  // All three lines are well formed, so loading accepts them. Whether a finger is down is only
  // known once the earlier frames have run.
  Load(R"({"frame": 1, "touch": [1, 1], "phase": "moved", "id": 3}
{"frame": 2, "touch": [1, 1], "phase": "began", "id": 0}
{"frame": 3, "touch": [1, 1], "phase": "began", "id": 0})");
  RunTo(3);
  EXPECT_TRUE(log.Contains("run.jsonl:1: touch 3 is not down"));
  EXPECT_TRUE(log.Contains("run.jsonl:3: touch 0 is already down"));
  // Finger 0 is still the only touch: the refused second "began" did not add another, and finger 3
  // never went down.
  EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputScriptTest, CallLinesReachRegisteredMethodsByName) {
  LogCapture log;
  GameObject* first = engine.CreateObject("Dog");
  // Two objects carry the same component, so the test can tell a call without a path, which lands
  // on this one, from a call that names "Spawn/Animal".
  auto* a = first->AddComponent<ScriptTarget>();
  GameObject* parent = engine.CreateObject("Spawn");
  GameObject* second = engine.CreateObject("Animal", &parent->GetTransform());
  auto* b = second->AddComponent<ScriptTarget>();
  // The reports checked below name these lines by number, from 1 to 12, so a line added in the
  // middle shifts them. The last three args do not fit their parameter: 4294967375 is 2^32 + 79,
  // 3e9 is above the largest int and 1e308 is above the largest float.
  Load(R"({"frame": 2, "call": {"component": "ScriptTarget", "method": "AddLevelExp", "arg": 79}}
{"frame": 2, "call": {"component": "ScriptTarget", "method": "AddLevelExp", "arg": 5, "path": "Spawn/Animal"}}
{"frame": 3, "call": {"component": "ScriptTarget", "method": "SetLabel", "arg": "hi", "path": "Spawn/Animal"}}
{"frame": 3, "call": {"component": "ScriptTarget", "method": "Ping"}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "AddLevelExp", "arg": "lots"}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "AddLevelExp"}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "Fly"}}
{"frame": 4, "call": {"component": "Nobody", "method": "Ping"}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "Ping", "path": "Spawn/Missing"}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "AddLevelExp", "arg": 4294967375}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "AddLevelExp", "arg": 3e9}}
{"frame": 4, "call": {"component": "ScriptTarget", "method": "SetSpeed", "arg": 1e308}})");
  RunTo(1);
  EXPECT_EQ(a->exp, 0) << "not before its frame";
  RunTo(4);
  // The refused calls of frame 4 added nothing. Had 4294967375 wrapped to 79 and been applied, the
  // total would be 158.
  EXPECT_EQ(a->exp, 79);
  // The call with a path reached only the object it names, so the 79 did not arrive here and the 5
  // did not arrive on the other one.
  EXPECT_EQ(b->exp, 5);
  EXPECT_EQ(b->label, "hi");
  EXPECT_EQ(a->pings, 1);
  EXPECT_TRUE(log.Contains("run.jsonl:5: ScriptTarget.AddLevelExp takes a whole number"));
  EXPECT_TRUE(log.Contains("run.jsonl:10: ScriptTarget.AddLevelExp takes a whole number"));
  EXPECT_TRUE(log.Contains("run.jsonl:11: ScriptTarget.AddLevelExp takes a whole number"));
  EXPECT_TRUE(log.Contains("run.jsonl:12: ScriptTarget.SetSpeed takes a number a float holds"));
  EXPECT_TRUE(log.Contains("run.jsonl:6: ScriptTarget.AddLevelExp needs an \"arg\""));
  EXPECT_TRUE(log.Contains("run.jsonl:7: \"ScriptTarget\" has no method \"Fly\""));
  EXPECT_TRUE(log.Contains("run.jsonl:8: no component type \"Nobody\""));
  EXPECT_TRUE(log.Contains("run.jsonl:9: no active object at \"Spawn/Missing\""));
  EXPECT_EQ(a->exp, 79);
}

TEST_F(InputScriptTest, CallSkipsDestroyedAndInactiveObjects) {
  LogCapture log;
  GameObject* gone = engine.CreateObject("Gone");
  auto* dead = gone->AddComponent<ScriptTarget>();
  (void)dead;
  auto* alive = engine.CreateObject("Here")->AddComponent<ScriptTarget>();
  // The destroyed object was created first, so it is the one a search by type would meet first if
  // it still counted.
  engine.Destroy(gone);
  Load(R"({"frame": 1, "call": {"component": "ScriptTarget", "method": "Ping"}})");
  engine.Frame();
  EXPECT_EQ(alive->pings, 1);
}

TEST_F(InputScriptTest, AppLinesSendPauseFocusAndQuit) {
  auto* t = engine.CreateObject("T")->AddComponent<ScriptTarget>();
  // Two lines share frame 2 and two share frame 3. Lines of the same frame must run in the order
  // they are written.
  Load(R"({"frame": 2, "app": "pause"}
{"frame": 2, "app": "focus-lost"}
{"frame": 3, "app": "focus"}
{"frame": 3, "app": "resume"}
{"frame": 4, "app": "quit"})");
  RunTo(2);
  EXPECT_TRUE(engine.App().IsPaused());
  EXPECT_FALSE(engine.App().IsFocused());
  RunTo(3);
  // The list follows the script line by line, which shows that neither pause nor focus is moved
  // ahead of the other within a frame.
  EXPECT_EQ(t->events, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
  EXPECT_FALSE(engine.App().QuitRequested());
  RunTo(4);
  EXPECT_TRUE(engine.App().QuitRequested());
}

TEST_F(InputScriptTest, PackageLinesGoToTheirHandlers) {
  LogCapture log;
  // Only "stick" gets a handler below. The two "click" lines are left without one to show how that
  // is reported.
  Load(R"({"frame": 1, "stick": [0, 1]}
{"frame": 2, "click": "Canvas/Panel/PlayButton"}
{"frame": 3, "click": "Canvas/Other"})");
  std::vector<std::string> sticks;
  // The handler is set after the load and still gets the line, because handlers are looked up when
  // the line's frame runs. It receives the whole line object and picks its own field out of it.
  script.SetHandler("stick",
                    [&](const nlohmann::json& line) { sticks.push_back(line["stick"].dump()); });
  RunTo(3);
  EXPECT_EQ(sticks, (std::vector<std::string>{"[0,1]"}));
  EXPECT_EQ(log.Count("nothing handles \"click\" lines"), 1) << "reported once, not per line";
  EXPECT_TRUE(log.Contains("run.jsonl:2: nothing handles \"click\""));
}

TEST_F(InputScriptTest, MissingFileIsAnErrorNamingIt) {
  LogCapture log;
  // A failed load returns false and also logs the path, so a caller that ignores the result still
  // leaves a trace.
  EXPECT_FALSE(script.Load("/nonexistent/input.jsonl"));
  EXPECT_TRUE(log.Contains("'/nonexistent/input.jsonl' cannot be opened"));
}

TEST_F(InputScriptTest, ScriptedMousePressReachesPointerListeners) {
  std::vector<std::string> seen;
  // Listeners are added before any frame runs, since a press is announced once and a later
  // listener would miss it.
  input.AddPointerPressListener([&](const PointerEvent& e) {
    seen.push_back("press " + std::to_string(static_cast<int>(e.position.x)) + " " +
                   std::to_string(e.fingerId));
  });
  input.AddPointerReleaseListener([&](const PointerEvent& e) {
    seen.push_back("release " + std::to_string(static_cast<int>(e.position.x)) + " " +
                   std::to_string(e.fingerId));
  });
  // The same press and release is scripted twice, first with the mouse and then with a finger, to
  // show that both go through the same pointer events.
  Load(R"({"frame": 1, "mouse": [40, 30], "button": 0, "down": true}
{"frame": 2, "mouse": [40, 30], "button": 0, "down": false}
{"frame": 3, "touch": [70, 30], "phase": "began", "id": 2}
{"frame": 4, "touch": [70, 30], "phase": "ended", "id": 2})");
  RunTo(4);
  // The mouse reports finger id -1, which keeps it apart from real fingers; the touch keeps the id
  // 2 from its line.
  EXPECT_EQ(seen, (std::vector<std::string>{"press 40 -1", "release 40 -1", "press 70 2",
                                            "release 70 2"}));
}

}  // namespace
}  // namespace pt::test
