/*
 * Checks how animator controllers are read from JSON, what is reported about faulty ones, and what
 * an Animator does with the result. Most controllers come from one small Idle and Walk template,
 * parsed through MakeController, which hands the reported errors back as a list. The tests
 * separate two outcomes: a faulty piece is dropped and the rest still runs, or the file is
 * unusable and no controller results. Others cover loading by name through AnimationSystem and the
 * state dump.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Resources.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Both texts must occur in the same line, so a problem and its place cannot be matched from two
// separate errors. With b left out, a alone decides.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a,
                 const std::string& b = "") {
  for (const auto& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

// Puts one error on each line for the failure messages of the checks below.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A two-state controller with one broken piece spliced in.
std::string WithBadPiece(const std::string& stateExtra, const std::string& layerExtra = "") {
  // Each extra is spliced in front of another key, so a non-empty one must end with its own comma
  // or the JSON does not parse. stateExtra lands inside Idle and layerExtra inside the layer. The
  // Move transitions between Idle and Walk stay intact, and the tests rely on them to show that
  // the controller still works.
  return R"({"parameters": [{"name": "Move", "type": "bool"}, {"name": "Hop", "type": "trigger"}],
    "layers": [{"name": "Base Layer", "default": "Idle", )" +
         layerExtra + R"(
      "states": [{"name": "Idle", )" +
         stateExtra + R"( "transitions": [{"to": "Walk", "conditions": [["Move"]]}]},
                 {"name": "Walk", "transitions": [{"to": "Idle", "conditions": [["Move", false]]}]}]}]})";
}

// expect1 is the problem and must share an error line with the file name; expect2 is the place or
// item concerned and must share a line with expect1.
struct BadCase {
  const char* what;
  std::string json;
  const char* expect1;
  const char* expect2;
};

TEST(AnimatorData, BadPiecesAreNamedAndLeftOutTheRestWorks) {
  // The missing default case swaps the first "Idle" followed by a comma and a space, 8 characters
  // in all, which is the layer's default and not the state's name. The unknown field case needs
  // JournalBehaviour to be registered, which AnimatorBehaviourTest.cpp does; otherwise the type
  // itself would be reported as unknown.
  const std::vector<BadCase> cases = {
      {"unknown parameter",
       WithBadPiece(R"("behaviours": [],)",
                    R"("anyState": [{"to": "Walk", "conditions": [["Jmp"]]}],)"),
       "unknown parameter \"Jmp\"", "anyState"},
      {"unknown behaviour type", WithBadPiece(R"("behaviours": [{"type": "NoSuchBehaviour"}],)"),
       "unknown state behaviour type \"NoSuchBehaviour\"", "state \"Base Layer.Idle\""},
      {"missing state",
       WithBadPiece("", R"("anyState": [{"to": "Swim", "conditions": [["Hop"]]}],)"),
       "no state or state machine \"Swim\"", "layer \"Base Layer\""},
      {"missing default",
       WithBadPiece("").replace(WithBadPiece("").find("\"Idle\", "), 8, "\"Sleep\", "),
       "no state or state machine \"Sleep\"", "default"},
      {"missing clip", WithBadPiece(R"("clip": "Trot",)"), "no clip \"Trot\"", "Idle"},
      {"comparison on a bool",
       WithBadPiece("", R"("anyState": [{"to": "Walk", "conditions": [["Move", ">", 1]]}],)"),
       "cannot be compared", "Move"},
      {"transition firing every step", WithBadPiece("", R"("anyState": [{"to": "Walk"}],)"),
       "would fire every step", "anyState"},
      {"bad layer blending", WithBadPiece("", R"("blending": "multiply",)"), "\"blending\" must be",
       "layer \"Base Layer\""},
      {"layer key on a sub-machine",
       WithBadPiece(
           "", R"("machines": [{"name": "Naps", "weight": 0.5, "states": [{"name": "Nap"}]}],)"),
       "unknown key \"weight\" (it belongs to a layer)", "Naps"},
      {"unknown behaviour field",
       WithBadPiece(R"("behaviours": [{"type": "JournalBehaviour", "fields": {"lable": "x"}}],)"),
       "unknown field \"lable\"", "JournalBehaviour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors;
    auto controller = MakeController(c.json, &errors, "animators/Broken.json");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(AnyContains(errors, "animators/Broken.json", c.expect1)) << Joined(errors);
    EXPECT_TRUE(AnyContains(errors, c.expect1, c.expect2)) << Joined(errors);
    // The rest still runs.
    Engine engine{HeadlessConfig()};
    LogCapture log;
    Animator* a = MakeAnimator(engine, controller);
    engine.Frame();
    // The first frame has entered the start state. The transition on Move has no duration, so Walk
    // is already current after one more frame.
    a->SetBool("Move", true);
    engine.Frame();
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Walk");
  }
}

TEST(AnimatorData, UnusableFilesGiveNoController) {
  // These leave nothing to run: a root that is no object, no layers, no states, a state without a
  // name, and values of the wrong type. Each must end in a null controller and an error naming the
  // file, not in an exception.
  for (const char* json : {R"([])", R"({"layers": []})", R"({"layers": [{"states": []}]})",
                           R"({"layers": [{"states": [{"tag": "x"}]}]})",
                           // Wrong types that once let an exception out of the loader.
                           R"({"layers": [{"name": 5, "states": [{"name": "A"}]}]})",
                           R"({"parameters": [{"name": "P", "type": 3}], "layers": 7})"}) {
    std::vector<std::string> errors;
    EXPECT_EQ(MakeController(json, &errors, "animators/Empty.json"), nullptr) << json;
    EXPECT_TRUE(AnyContains(errors, "animators/Empty.json")) << json;
  }
}

TEST(AnimatorData, MissingControllerFileLeavesTheAnimatorStill) {
  Engine engine{HeadlessConfig()};
  LogCapture log;
  GameObject* go = engine.CreateObject("Fox");
  auto* a = go->AddComponent<Animator>();
  a->controller = "NoSuchController";
  engine.RunFrames(2);
  // Setting a parameter without a controller must be harmless, and the state queries below must
  // answer with an empty name and no transition.
  a->SetBool("Run", true);
  EXPECT_TRUE(log.Contains("animators/NoSuchController.json"));
  EXPECT_TRUE(log.Contains("'Fox'"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "");
  EXPECT_FALSE(a->IsInTransition(0));
}

TEST(AnimatorData, ControllerFieldLoadsFromAssetsAndIsShared) {
  Engine engine{HeadlessConfig()};
  LogCapture log;
  auto& system = engine.GetService<AnimationSystem>();
  auto first = system.LoadController("WildAnimal");
  ASSERT_NE(first, nullptr);
  // Comparing the pointers shows that a second load returns the same controller object instead of
  // parsing the file into a new one.
  EXPECT_EQ(system.LoadController("WildAnimal"), first);
  EXPECT_TRUE(log.Errors().empty()) << Joined(log.Errors());
  // A name that climbs out of the folder must give a path that the relative path check turns down.
  EXPECT_FALSE(Resources::IsSafeRelativePath(AnimationSystem::ControllerFile("../secret")));
}

TEST(AnimatorData, StateDumpHasParametersAndLayerZeroState) {
  Engine engine{HeadlessConfig()};
  Animator* a = MakeAnimator(engine, MakeController(WithBadPiece("")));
  // Set before the first frame, so a single step both enters Idle and moves on to Walk.
  a->SetBool("Move", true);
  engine.Frame();
  nlohmann::json entry;
  a->DumpState(entry);
  EXPECT_EQ(entry["parameters"]["Move"], true);
  // A trigger that was not set is still listed, as false.
  EXPECT_EQ(entry["parameters"]["Hop"], false);
  EXPECT_EQ(entry["state"]["name"], "Walk");
  // A state without a tag dumps an empty text, so readers of the dump find the key either way.
  EXPECT_EQ(entry["state"]["tag"], "");
  EXPECT_TRUE(entry["state"]["normalizedTime"].is_number());
}

}  // namespace
}  // namespace pt::test
