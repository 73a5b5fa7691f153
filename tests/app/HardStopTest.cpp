// Hard stops: a game killed at any moment loses nothing it had saved, and the signals a system
// sends to end a program are an orderly quit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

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

// The saved level and experience as one number, read without writing (the game may be running).
double SavedExperience(const std::string& folder) {
  sqlite3* db = nullptr;
  double total = -1;
  std::string path = folder + "/prefs.db";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* query = nullptr;
    const char* sql =
        "SELECT key, value FROM prefs WHERE key IN ('PlayerLevel', 'PlayerCurrentExp')";
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
      total = 0;
      while (sqlite3_step(query) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        double value = sqlite3_column_double(query, 1);
        total += key == "PlayerLevel" ? value * 1e6 : value;
      }
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return total;
}

// Waits (up to 30 s) until the saved progress differs from `before`.
void WaitForProgress(const std::string& db, double before) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (std::ifstream(db).good() && SavedExperience(db.substr(0, db.rfind('/'))) != before) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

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
  {
    // A first, whole session renders the sound cache (the town's music and ambience take most
    // of a second on a fresh install), so the killed sessions below start as fast as a player's.
    GameProcess warm({"--headless", "--scene", "Town", "--data-dir", data_, "--frames", "1"},
                     folder_ + "/stderr.txt");
    ASSERT_TRUE(warm.Started());
    ASSERT_EQ(warm.Wait(), 0);
  }
  for (int kill = 0; kill < KillCount(); ++kill) {
    {
      GameProcess game({"--headless", "--scene", "Town", "--data-dir", data_, "--input", script},
                       folder_ + "/stderr.txt");
      ASSERT_TRUE(game.Started());
      // Every other kill waits until the session is saving, so that some kills land mid-session
      // however slowly this machine (or a sanitized build) starts the game.
      if (kill % 2 == 1) WaitForProgress(data_ + "/prefs.db", SavedExperience(data_));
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
  EXPECT_TRUE(level > 1 || exp > 0) << "no session got far enough to save progress";
}

TEST_F(HardStopTest, TermAndInterruptAreAnOrderlyQuit) {
  std::string script = GainingScript(100);
  for (int signal : {SIGTERM, SIGINT}) {
    std::string out = folder_ + "/state.json";
    std::remove(out.c_str());
    GameProcess game({"--headless", "--scene", "Town", "--data-dir", data_, "--input", script,
                      "--state-out", out},
                     folder_ + "/stderr.txt");
    // Signalled once the town is playing, however slowly this machine starts the game.
    for (int waited = 0;
         waited < 10000 &&
         ReadFile(folder_ + "/stderr.txt").find("Scene 'Town' loaded") == std::string::npos;
         waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
