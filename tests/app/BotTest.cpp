// A bot that plays the game as a new player would: the game's own executable and data, a
// fresh data folder and a seed, clicks on buttons by path, the stick and the action buttons.
// After each step it checks the state dump written at the step's last frame (--state-at). Each
// leg is one run of a few hundred frames from a saved game (a recording's head), played once
// with every advert filling and once with none.
//
// The walks are timed for the town as it stands (the dog runs 10 m a second and turns 60
// degrees a second at full stick); a step that misses its spot says where the dog ended.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "app/CommandLine.h"
#include "tests/app/BotLegs.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace pt::test::bot {
namespace {

// One run: a leg with every advert filling or with none.
struct Run {
  int leg;
  const char* preset;
  std::string Name() const { return std::string(Legs()[leg].name) + "_" + preset; }
};
void PrintTo(const Run& run, std::ostream* out) {
  *out << run.Name();
}

std::vector<Run> Runs() {
  std::vector<Run> runs;
  for (int leg = 0; leg < static_cast<int>(Legs().size()); ++leg)
    for (const char* preset : {"fill", "empty"}) {
#ifdef PAWTOWN_SANITIZED
      // About ten times slower there: each leg plays once, the presets taking turns.
      if ((leg % 2 == 0) != (preset[0] == 'f')) continue;
#endif
      runs.push_back({leg, preset});
    }
  return runs;
}

class BotTest : public ::testing::TestWithParam<Run> {};

TEST_P(BotTest, PlaysThroughTheRealScreens) {
  const Leg& leg = Legs()[GetParam().leg];
  const std::string preset = GetParam().preset;
  const std::string folder = TempFolder();
  // The whole leg's input, after the saved game it starts from, and the frame each step ends on.
  Script script;
  if (!leg.prefs.is_null())
    script.lines.push_back({{"frame", 0}, {"recording", {{"version", 1}, {"prefs", leg.prefs}}}});
  std::vector<int> ends;
  for (const Step& step : leg.steps)
    ends.push_back(step.play(script, ends.empty() ? 1 : ends.back() + 1));
  const std::string input = folder + "/bot.jsonl", out = folder + "/state.json";
  std::ofstream(input) << script.Text();
  std::vector<std::string> args = {"--headless",
                                   "--seed",
                                   "27",
                                   "--ads",
                                   preset,
                                   "--data-dir",
                                   folder + "/data",
                                   "--input",
                                   input,
                                   "--frames",
                                   std::to_string(ends.back()),
                                   "--state-out",
                                   out};
  for (size_t i = 0; i + 1 < ends.size(); ++i)
    args.insert(args.end(), {"--state-at", std::to_string(ends[i])});
  RunResult r = RunGame(args, folder);
  ASSERT_EQ(r.status, 0) << r.err;

  Dump before;
  for (size_t i = 0; i < leg.steps.size(); ++i) {
    const Step& step = leg.steps[i];
    SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + ": " + step.name);
    const std::string file = i + 1 < ends.size() ? app::StateAtFile(out, ends[i]) : out;
    Dump now{Json::parse(ReadFile(file), nullptr, false)};
    ASSERT_TRUE(now.json.is_object()) << file << " is not a state dump";
    step.check(now, before, preset == "fill");
    if (HasFatalFailure() || HasNonfatalFailure()) {
      if (const Json* dog = now.Dog())
        ADD_FAILURE() << "the dog ended at " << (*dog)["path"] << " " << (*dog)["position"]
                      << ", yaw " << (*dog)["euler"][1] << " in " << now.Scene();
      return;  // later steps build on this one
    }
    before = std::move(now);
  }
}

INSTANTIATE_TEST_SUITE_P(Legs, BotTest, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace pt::test::bot
