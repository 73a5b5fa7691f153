// Data files of every shape a hand edit or a broken tool can leave: each fault is reported with
// the file, the object's place and the field, that piece is skipped, and the rest still loads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/JsonCheck.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

namespace fs = std::filesystem;

// Builds valid JSON of empty arrays inside one another: a depth of 3 gives [[[]]].
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonCheck, NestingIsRefusedPastTheLimitOnly) {
  Json out;
  std::string error;
  // The limit itself is still accepted; one level more is the first to be refused.
  EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth), out, error)) << error;
  EXPECT_FALSE(ParseJson(Nested(kMaxJsonDepth + 1), out, error));
  EXPECT_NE(error.find("nests deeper than 256 levels"), std::string::npos) << error;
  // A parser that recursed once per level without a limit could run out of stack at this depth.
  EXPECT_FALSE(ParseJson(Nested(100000), out, error));  // no stack overflow either
  // Text that breaks off early is a different fault and gets a different message than deep
  // nesting.
  EXPECT_FALSE(ParseJson("{\"a\": ", out, error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

TEST(JsonCheck, NumbersAreReadOnlyWhenTheTypeHoldsThem) {
  // The flags say which types can take the number. 2147483648 is one past the largest int, and
  // 4294967297 is 2^32 + 1, which would turn into 1 if cut to 32 bits. 18446744073709551615 is
  // past int64 but within a float's range, where rounding is accepted. 3.0 is whole and counts as
  // an integer, 3.5 does not. -3.5e38 lies just beyond the largest float, about 3.4e38, and a
  // number in quotes is not converted.
  struct Case {
    const char* text;
    bool asInt, asFloat, asInt64;
  };
  const Case cases[] = {
      {"5", true, true, true},
      {"-2147483648", true, true, true},
      {"2147483648", false, true, true},
      {"4294967297", false, true, true},
      {"18446744073709551615", false, true, false},
      {"3.0", true, true, true},
      {"3.5", false, true, false},
      {"1e308", false, false, false},
      {"-3.5e38", false, false, false},
      {"\"5\"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Json j = Json::parse(c.text);
    int i = 0;
    float f = 0;
    int64_t l = 0;
    std::string error;
    EXPECT_EQ(JsonNumber(j, i, error), c.asInt);
    EXPECT_EQ(JsonNumber(j, f, error), c.asFloat);
    EXPECT_EQ(JsonNumber(j, l, error), c.asInt64);
  }
}

// A small assets folder written by the test: one scene per case and the templates they use.
class DataCheckTest : public ::testing::Test {
 protected:
  std::string assets_ = TempFolder();

  void Write(const std::string& relative, const std::string& text) {
    // Opening a file for writing does not create its folders, so they are made first.
    fs::create_directories(fs::path(assets_ + "/" + relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before an
    // engine reads it.
    std::ofstream(assets_ + "/" + relative) << text;
  }
  // Call this after the files are written: the engine reads settings.json from this folder while
  // it is being constructed.
  EngineConfig Config() {
    EngineConfig c = HeadlessConfig();
    c.assetsPath = assets_;
    return c;
  }
};

TEST_F(DataCheckTest, WrongTypesInScenesAndTemplatesAreNamedAndSkipped) {
  // One broken scene: its name serves as scene name and file name, and message must appear in the
  // log when it is loaded. An object without a usable name is reported by its place, such as
  // objects[0].
  struct Case {
    const char* name;
    std::string objects;  // the scene's "objects" entries before a last {"name": "Good"}
    std::string message;  // part of one error line
  };
  const std::vector<Case> cases = {
      {"NameNumber", R"({"name": 5})", R"(object 'objects[0]': "name" must be a text, not 5)"},
      {"ObjectNumber", "5",
       "object 'objects[0]': an object entry must be a JSON object, not number"},
      {"ChildNumber", R"({"name": "P", "children": [7]})",
       "object 'P/children[0]': an object entry must be a JSON object"},
      {"ChildrenObject", R"({"name": "P", "children": {}})",
       R"(object 'P': "children" must be an array)"},
      {"OverridePathNumber", R"({"template": "Box", "overrides": [{"path": 5, "tag": "x"}]})",
       R"(object 'objects[0]': override "path" must be a text, not 5)"},
      {"OverrideChildName", R"({"template": "Odd", "overrides": [{"path": "Lid", "tag": "x"}]})",
       "override path 'Lid' names no child"},
      {"FieldsArray", R"({"name": "F", "components": [{"type": "Recorder", "fields": [1]}]})",
       R"(object 'F': Recorder: "fields" must be an object)"},
      {"InstanceFieldsArray",
       R"({"template": "Box", "components": [{"type": "Recorder", "fields": [1]}]})",
       R"(object 'objects[0]': Recorder: "fields" must be an object; skipped)"},
      {"InstanceTypeNumber", R"({"template": "Box", "components": [{"type": 3}]})",
       R"(object 'objects[0]': a component entry needs a "type" text)"},
      {"TemplateNumber", R"({"template": 9})",
       R"(object 'objects[0]': "template" must be a resource path)"},
      {"HugeCoordinate", R"({"name": "Far", "position": [1e308, 0, 0]})",
       "object 'Far': position: element 0: 1e+308 is too large"},
      {"HugeField",
       R"({"name": "C", "components": [{"type": "Recorder", "fields": {"count": 4294967296}}]})",
       "object 'C': Recorder.count: expected a whole number"},
      {"SelfIncluding", R"({"template": "Loop"})", "template 'Loop' includes itself (Loop > Loop)"},
      {"IncludingEachOther", R"({"template": "Ping"})",
       "template 'Ping' includes itself (Ping > Pong > Ping)"},
  };
  Write("templates/Box.json",
        R"({"object": {"name": "Box", "components": [{"type": "Recorder"}]}})");
  // The child's name is a number, so the override that looks for 'Lid' has to get past it and
  // report that no child matches.
  Write("templates/Odd.json", R"({"object": {"name": "Odd", "children": [{"name": 4}]}})");
  // Two copies of itself per level: 2^64 builds if nothing stopped it.
  Write("templates/Loop.json",
        R"({"object": {"name": "L", "children": [{"template": "Loop"}, {"template": "Loop"}]}})");
  // Ping and Pong include each other, so the loop shows only when the whole chain of open
  // templates is checked, not just the template and its direct parent.
  Write("templates/Ping.json",
        R"({"object": {"name": "Ping", "children": [{"template": "Pong"}]}})");
  Write("templates/Pong.json",
        R"({"object": {"name": "Pong", "children": [{"template": "Ping"}]}})");
  // LoadSceneNow finds scenes by name in the settings, so each case is listed there as well as
  // written to disk.
  Json settings = {{"tags", {"Player"}}, {"scenes", Json::array()}};
  for (const Case& c : cases) {
    settings["scenes"].push_back({{"name", c.name}});
    // The good object comes last, so it is reached only if the loader carries on after the broken
    // entry.
    Write(std::string("scenes/") + c.name + ".json",
          R"({"objects": [)" + c.objects + R"(, {"name": "Good"}]})");
  }
  Write("settings.json", settings.dump());

  Engine engine(Config());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture per case keeps an error from an earlier scene from satisfying this one's
    // checks.
    LogCapture log;
    // The time limit catches templates that expand without end or nearly so: doubling at each
    // level would take far longer than 5 seconds.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(c.name));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::string lines;
    // Gathers the logged errors so that a failed check shows what was reported instead.
    for (const auto& l : log.Errors()) lines += l + "\n";
    EXPECT_TRUE(log.Contains(std::string("scenes/") + c.name + ".json: ")) << lines;
    EXPECT_TRUE(log.Contains(c.message)) << lines;
    EXPECT_NE(engine.FindObject("Good"), nullptr);
  }
  // The far object is built, left at the origin.
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("HugeCoordinate"));
  ASSERT_NE(engine.FindObject("Far"), nullptr);
  // One coordinate too large for a float drops the whole position, not just that element.
  EXPECT_EQ(engine.FindObject("Far")->GetTransform().Position(), Vec3(0));
}

TEST_F(DataCheckTest, WholeFilesThatCannotBeUsedAreRefusedWithTheirName) {
  // The faults are of two kinds. A scene without a usable name is dropped, while a bad path costs
  // just the path and the scene stays.
  Write("settings.json", R"({"scenes": [{"name": "Deep"}, {"name": 5}, {"name": "P", "path": 7},
                                        {"name": "Ok"}], "tags": [3], "layers": ["Default", 2]})");
  // The object around the arrays adds a level, 301 in total. The good object in front does not
  // help, as the file is refused as a whole.
  Write("scenes/Deep.json", R"({"objects": [{"name": "Good"}], "x": )" + Nested(300) + "}");
  Write("scenes/Ok.json", R"({"objects": [{"name": "Good"}]})");
  // The capture must exist before the engine, since the settings errors are logged during
  // construction.
  LogCapture log;
  Engine engine(Config());
  EXPECT_TRUE(log.Contains(R"(settings.json: scenes[1]: a scene needs a "name" text; skipped)"));
  EXPECT_TRUE(log.Contains("settings.json: scenes[2].path: expected a text, got 7"));
  EXPECT_TRUE(log.Contains("settings.json: tags[0]: a tag must be a text"));
  EXPECT_TRUE(log.Contains("settings.json: layers[1]: a layer name must be a text"));
  // Four entries less the one without a name text.
  ASSERT_EQ(engine.GetSettings().Scenes().size(), 3u);
  // Messages count entries as they stand in the file, so P was scenes[2] there, but after the
  // skipped entry it is at index 1 here. Its path falls back to one made from the name.
  EXPECT_EQ(engine.GetSettings().Scenes()[1].path, "scenes/P.json");

  EXPECT_FALSE(engine.Scenes().LoadSceneNow("Deep"));
  EXPECT_TRUE(log.Contains("scenes/Deep.json nests deeper than 256 levels"));
  // The refused scene leaves the scene manager able to load the next one.
  EXPECT_TRUE(engine.Scenes().LoadSceneNow("Ok"));
}

}  // namespace
}  // namespace pt::test
