// Session recordings: a windowed session recorded with --record replays headless, from the
// recording alone, to the same state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class RecordingTest : public ::testing::Test {
 protected:
  std::string folder_ = TempFolder();
};

TEST_F(RecordingTest, AWindowedSessionReplaysHeadlessToTheSameStateDump) {
  // The menu's Play button, then the dog runs and jumps in the town, with a mouse press, a
  // pause and a focus change on the way.
  std::string script = folder_ + "/play.jsonl";
  std::ofstream(script) << R"({"frame": 30, "click": "Canvas/PlayButton"}
{"frame": 40, "mouse": [100, 80], "button": 0, "down": true}
{"frame": 41, "mouse": [100, 80], "button": 0, "down": false}
{"frame": 62, "key": "W", "down": true}
{"frame": 66, "key": "D", "down": true}
{"frame": 70, "key": "Space", "down": true}
{"frame": 71, "key": "Space", "down": false}
{"frame": 72, "app": "focus-lost"}
{"frame": 72, "app": "pause"}
{"frame": 73, "app": "resume"}
{"frame": 73, "app": "focus"}
{"frame": 74, "key": "W", "down": true}
)";
  std::string recording = folder_ + "/session.jsonl";
  std::string live = folder_ + "/live.json";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  RunResult r =
      RunGame({"--frames", "80", "--screen", "320x200", "--seed", "9", "--data-dir",
               folder_ + "/data", "--input", script, "--record", recording, "--state-out", live},
              folder_);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(r.status, 0) << r.err;

  std::ifstream in(recording);
  std::string first;
  std::getline(in, first);
  auto head = nlohmann::json::parse(first)["recording"];
  EXPECT_EQ(head["seed"], 9);
  EXPECT_EQ(head["screen"], nlohmann::json::array({320, 200}));
  EXPECT_TRUE(head["now"].is_string());

  // Only the recording: the seed, clock, screen and saved game come from its head.
  std::string replay = folder_ + "/replay.json";
  r = RunGame({"--headless", "--input", recording, "--state-out", replay}, folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string dump = ReadFile(live);
  EXPECT_EQ(FirstDifference(dump, ReadFile(replay)), "");
  auto state = nlohmann::json::parse(dump);
  EXPECT_EQ(state["frame"], 80);
  EXPECT_EQ(state["activeScene"], "Town");
}

TEST_F(RecordingTest, AReplayStartsFromTheRecordedSavedGameAndKeepsOthersApart) {
  std::string recording = folder_ + "/session.jsonl";
  RunResult r = RunGame(
      {"--headless", "--frames", "40", "--data-dir", folder_ + "/first", "--record", recording},
      folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  // The second session starts on the saved game the first one left.
  std::string second = folder_ + "/second.jsonl", live = folder_ + "/live.json";
  r = RunGame({"--headless", "--frames", "20", "--data-dir", folder_ + "/first", "--record", second,
               "--state-out", live},
              folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(second).find("\"StateDog_0\""), std::string::npos);

  std::string replay = folder_ + "/replay.json";
  r = RunGame(
      {"--headless", "--input", second, "--data-dir", folder_ + "/empty", "--state-out", replay},
      folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FirstDifference(ReadFile(live), ReadFile(replay)), "");

  // A folder with a saved game of its own is not overwritten by someone's recording.
  r = RunGame({"--headless", "--input", second, "--data-dir", folder_ + "/first"}, folder_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("holds a saved game"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pt::test
