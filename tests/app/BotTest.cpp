// A bot that plays the game as a new player would: the game's own executable and data, a
// fresh data folder and a seed, clicks on buttons by path, the stick and the action buttons.
// After each step it checks the state dump written at the step's last frame (--state-at). It plays
// once with every advert filling and once with none.
//
// Each step adds its input and says what the game must show afterwards; the game's later
// screens and places (an errand done, biting, riding, the store, the farm, the puzzle)
// come in as steps of their own, in the order a player meets them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

using Json = nlohmann::json;

// The bot's input, built step by step.
struct Script {
  std::vector<Json> lines;
  void At(int frame, Json line) {
    line["frame"] = frame;
    lines.push_back(std::move(line));
  }
  void Click(int frame, const std::string& path) { At(frame, {{"click", path}}); }
  std::string Text() const {
    std::string out;
    for (const Json& l : lines) out += l.dump() + "\n";
    return out;
  }
};

// What one state dump tells the bot.
struct Dump {
  Json json;
  std::string Scene() const { return json.value("activeScene", ""); }
  int Pref(const std::string& key, int absent) const {
    const Json& p = json["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : absent;
  }
  bool Has(const std::string& key) const { return json["prefs"].contains(key); }
  const Json* Object(const std::string& path) const {
    for (const Json& o : json["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  // Full-screen adverts shown on either network so far.
  int AdvertsShown() const {
    int n = 0;
    for (const char* network : {"primary", "video"})
      if (json["adNetworks"].contains(network))
        for (const auto& [kind, count] : json["adNetworks"][network]["shows"].items())
          n += count.get<int>();
    return n;
  }
};

struct Step {
  const char* name;
  // Adds the step's input from frame `start`; returns the frame the step ends on.
  std::function<int(Script&, int start)> play;
  // What the game shows after the step (`before`: after the step before).
  std::function<void(const Dump& now, const Dump& before, bool adsFill)> check;
};

// Taps whatever closes a full-screen advert (Skip, then Close), now and then for seven seconds:
// the player gets past an advert when there is one; without one the taps find nothing.
void CloseAdverts(Script& s, int from) {
  for (int f = from + 95; f < from + 215; f += 20) {
    s.Click(f, "AdNetworks/FullScreen/Skip");
    s.Click(f + 10, "AdNetworks/FullScreen/Close");
  }
}

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"boot and the loading screen lead to the menu",
       [](Script&, int start) { return start + 40; },
       [](const Dump& now, const Dump&, bool) {
         EXPECT_EQ(now.Scene(), "GameScene");
         // A first launch: the first dog is given and chosen, 200 coins, level 1.
         EXPECT_EQ(now.Pref("StateDog_0", 0), 2);
         EXPECT_EQ(now.Pref("CurrentDog", 0), 0);
         EXPECT_EQ(now.Pref("GameCoins", 200), 200);
         EXPECT_EQ(now.Pref("PlayerLevel", 1), 1);
       }},
      {"Play leads through the loading screen to the town",
       [](Script& s, int start) {
         s.Click(start, "Canvas/PlayButton");
         return start + 40;
       },
       [](const Dump& now, const Dump&, bool) {
         EXPECT_EQ(now.Scene(), "Town");
         EXPECT_NE(now.Object("Spawn/Animal"), nullptr);
         EXPECT_NE(now.Object("Spawn/UI/MainPanel/PauseButton"), nullptr);
       }},
      {"read the mail: the mail call is done and pays",
       [](Script& s, int start) {
         // The mailbox is a few steps behind, to the left: turn round, walk up to it, wait for
         // the letter to open, close it.
         s.At(start, {{"stick", {1, 0}}});
         s.At(start + 65, {{"stick", {0, 0.5}}});
         s.At(start + 105, {{"stick", {0, 0}}});
         s.Click(start + 185, "CentreSquare/Mailbox/MailCanvas/MailPanel/Paper/CloseButton");
         return start + 200;
       },
       [](const Dump& now, const Dump& before, bool) {
         EXPECT_EQ(now.json["quests"]["MailCall"]["state"], "Successful");
         EXPECT_EQ(now.Pref("GameCoins", 200), before.Pref("GameCoins", 200) + 10);
         EXPECT_EQ(now.Scene(), "Town");
       }},
      {"Mayor Mabel's errands: Talk, Accept starts one",
       [](Script& s, int start) {
         // From the mailbox, across the square to her podium; within three metres "Talk".
         s.At(start, {{"stick", {1, 0}}});
         s.At(start + 63, {{"stick", {0, 0.5}}});
         s.At(start + 116, {{"stick", {0, 0}}});
         s.Click(start + 128, "QuestUI/TalkButton");
         s.Click(start + 140, "QuestUI/DialoguePanel/Safe/Card/Body/Content/Row/Accept");
         s.Click(start + 150, "QuestUI/DialoguePanel/Safe/Card/CloseButton");
         return start + 160;
       },
       [](const Dump& now, const Dump&, bool) {
         int active = 0;
         for (const char* errand : {"SwimPond", "RampClimb", "FairVisit", "HomeVisit"})
           active += now.json["quests"][errand]["state"] == "Active";
         EXPECT_EQ(active, 1);
         const Json* panel = now.Object("QuestUI/DialoguePanel");
         ASSERT_NE(panel, nullptr);
         EXPECT_FALSE((*panel)["active"].get<bool>());  // closed again: the stick is the dog's
       }},
      {"the stick walks the dog across the square",
       [](Script& s, int start) {
         // A quarter turn away from the podium, then two seconds of running.
         s.At(start, {{"stick", {1, 0}}});
         s.At(start + 45, {{"stick", {0, 1}}});
         s.At(start + 105, {{"stick", {0, 0}}});
         return start + 115;
       },
       [](const Dump& now, const Dump& before, bool) {
         const Json* dog = now.Object("Spawn/Animal");
         const Json* was = before.Object("Spawn/Animal");
         ASSERT_TRUE(dog && was);
         float dx = (*dog)["position"][0].get<float>() - (*was)["position"][0].get<float>();
         float dz = (*dog)["position"][2].get<float>() - (*was)["position"][2].get<float>();
         EXPECT_GT(std::hypot(dx, dz), 10.0f);
         EXPECT_EQ(now.Scene(), "Town");
       }},
      {"pause, then back to the menu (past an advert when one fills)",
       [](Script& s, int start) {
         s.Click(start, "Spawn/UI/MainPanel/PauseButton");
         s.Click(start + 5, "Spawn/UI/PausePanel/Card/Menu");
         CloseAdverts(s, start + 5);
         return start + 260;
       },
       [](const Dump& now, const Dump& before, bool adsFill) {
         EXPECT_EQ(now.Scene(), "GameScene");
         if (adsFill)
           EXPECT_GT(now.AdvertsShown(), before.AdvertsShown());
         else
           EXPECT_EQ(now.AdvertsShown(), 0);
         // Leaving the town saved its quests (the mail call as done); the chosen dog stays.
         EXPECT_EQ(now.Pref("Townindex_0", -1), 2);
         EXPECT_EQ(now.Pref("StateDog_0", 0), 2);
         EXPECT_EQ(now.Pref("CurrentDog", 0), 0);
       }},
      {"the game quits",
       [](Script& s, int start) {
         s.At(start, {{"app", "quit"}});
         return start + 30;
       },
       [](const Dump& now, const Dump& before, bool) {
         EXPECT_EQ(now.json["frame"].get<int>(), before.json["frame"].get<int>() + 1);
       }},
  };
  return steps;
}

class BotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BotTest, PlaysThroughTheRealScreens) {
  const std::string preset = GetParam();
  const std::string folder = TempFolder();
  // The whole session's input, and the frame each step ends on.
  Script script;
  std::vector<int> ends;
  for (const Step& step : Steps())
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
  for (size_t i = 0; i < Steps().size(); ++i) {
    const Step& step = Steps()[i];
    SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + ": " + step.name);
    const std::string file = i + 1 < ends.size() ? app::StateAtFile(out, ends[i]) : out;
    Dump now{Json::parse(ReadFile(file), nullptr, false)};
    ASSERT_TRUE(now.json.is_object()) << file << " is not a state dump";
    step.check(now, before, preset == "fill");
    if (HasFatalFailure() || HasNonfatalFailure()) return;  // later steps build on this one
    before = std::move(now);
  }
}

INSTANTIATE_TEST_SUITE_P(Adverts, BotTest, ::testing::Values("fill", "empty"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pt::test
