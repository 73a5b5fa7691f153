// Hard stops: a game killed at any moment loses nothing it had saved, and the signals a system
// sends to end a program are an orderly quit.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "engine/store/PrefsStore.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class HardStopTest : public ::testing::Test {
 protected:
  std::string folder_ = TempFolder();
  std::string data_ = folder_ + "/data";

  // A session in the town that gains experience every frame, so the saved level and
  // experience change all the time.
  std::string GainingScript(int frames) {
    std::string path = folder_ + "/gain.jsonl";
    std::ofstream out(path);
    for (int f = 1; f <= frames; ++f)
      out << R"({"frame": )" << f
          << R"(, "call": {"component": "Player", "method": "AddLevelExp", "arg": 3}})"
          << "\n";
    return path;
  }
};

// How many kills: PAWTOWN_KILLS, else a few (tools/hard-stops runs 200).
int KillCount() {
  const char* env = std::getenv("PAWTOWN_KILLS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 12;
}

TEST_F(HardStopTest, KilledAtAnyMomentTheSavedGameNeverGoesBackAndStillOpens) {
  std::string script = GainingScript(4000);
  std::mt19937 random(27);
  std::uniform_int_distribution<int> moment(5, 400);  // milliseconds: start-up to mid-session
  int level = 0;
  float exp = 0;
  std::vector<std::string> keys;
  for (int kill = 0; kill < KillCount(); ++kill) {
    {
      GameProcess game({"--headless", "--scene", "Town", "--data-dir", data_, "--input", script},
                       folder_ + "/stderr.txt");
      ASSERT_TRUE(game.Started());
      std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
      game.Signal(SIGKILL);
      game.Wait();
    }
    PrefsStore store(data_);
    ASSERT_FALSE(store.InMemory()) << "kill " << kill;
    ASSERT_EQ(store.KeptBadFile(), "") << "kill " << kill << ": the store was damaged";
    int nowLevel = store.GetInt("PlayerLevel", 1);
    float nowExp = store.GetFloat("PlayerCurrentExp", 1);
    ASSERT_TRUE(nowLevel > level || (nowLevel == level && nowExp >= exp))
        << "kill " << kill << ": level " << level << " exp " << exp << " became level " << nowLevel
        << " exp " << nowExp;
    level = nowLevel;
    exp = nowExp;
    for (const std::string& key : keys) ASSERT_TRUE(store.HasKey(key)) << key << " was lost";
    keys.clear();
    for (const auto& entry : store.Entries()) keys.push_back(entry.key);
  }
  EXPECT_GT(level, 1);  // the sessions got far enough to save progress
}

TEST_F(HardStopTest, TermAndInterruptAreAnOrderlyQuit) {
  std::string script = GainingScript(100);
  for (int signal : {SIGTERM, SIGINT}) {
    std::string out = folder_ + "/state.json";
    std::remove(out.c_str());
    GameProcess game({"--headless", "--scene", "Town", "--data-dir", data_, "--input", script,
                      "--state-out", out},
                     folder_ + "/stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    game.Signal(signal);
    EXPECT_EQ(game.Wait(), 0) << strsignal(signal);
    std::string err = ReadFile(folder_ + "/stderr.txt");
    EXPECT_NE(err.find("Stop signal: quitting"), std::string::npos) << err;
    // The state is written after every component had its quit event.
    EXPECT_NE(ReadFile(out).find("\"activeScene\": \"Town\""), std::string::npos);
  }
}

}  // namespace
}  // namespace pt::test
