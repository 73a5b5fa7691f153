// The ads developer screen run headless under each --ads preset, as a tester would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

struct Preset {
  const char* name;
  int rewardsGranted;  // primary rewarded ad watched to its end
  bool videoInitialized;
  const char* scene;  // where the transition at the end leads ("" for no transition)
};

void PrintTo(const Preset& p, std::ostream* os) {
  *os << p.name;
}

class AdsRunTest : public ::testing::TestWithParam<Preset> {
 protected:
  std::string folder_ = TempFolder();
};

TEST_P(AdsRunTest, EachPresetsRunRepeatsByteForByte) {
  const Preset& p = GetParam();
  std::string script = folder_ + "/lab.jsonl";
  std::ofstream(script) << R"({"frame": 55, "click": "Canvas/Primary/BannerOn"})"
                           "\n"
                        << R"({"frame": 60, "click": "Canvas/Primary/Rewarded"})"
                           "\n"
                        << R"({"frame": 250, "click": "AdNetworks/FullScreen/Close"})"
                           "\n"
                        << R"({"frame": 255, "click": "Canvas/Video/RewardedVideo"})"
                           "\n"
                        << R"({"frame": 300, "click": "AdNetworks/FullScreen/Close"})"
                           "\n";
  // Only where it shows what a preset changes: the menu's first load is slow in sanitized builds.
  if (*p.scene)
    std::ofstream(script, std::ios::app)
        << R"({"frame": 305, "click": "Canvas/Primary/Transition"})"
           "\n";
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    std::string data = folder_ + "/data" + std::to_string(run);
    std::string out = folder_ + "/state" + std::to_string(run) + ".json";
    RunResult r = RunGame({"--headless", "--scene", "AdsLab", "--frames", "320", "--ads", p.name,
                           "--data-dir", data, "--input", script, "--state-out", out},
                          folder_);
    ASSERT_EQ(r.status, 0) << r.err;
    dumps[run] = ReadFile(out);
  }
  EXPECT_EQ(FirstDifference(dumps[0], dumps[1]), "");
  auto state = nlohmann::json::parse(dumps[0]);
  const auto& ads = state["adNetworks"];
  EXPECT_EQ(ads["primary"]["rewardsGranted"], p.rewardsGranted);
  EXPECT_EQ(ads["video"]["initialized"], p.videoInitialized);
  EXPECT_EQ(ads["video"]["rewardsGranted"], 0) << "closed early";
  EXPECT_EQ(state["activeScene"], *p.scene ? p.scene : "AdsLab");
  int coins = 200;
  if (state["prefs"].contains("GameCoins")) coins = state["prefs"]["GameCoins"]["value"];
  EXPECT_EQ(coins, 200 + 50 * p.rewardsGranted);
}

// A session recorded with an ads preset and settings replays with them from the recording alone.
TEST(AdsRecordingTest, ThePresetAndSettingsOfARecordedSessionReplay) {
  std::string folder = TempFolder();
  std::string recording = folder + "/session.jsonl", live = folder + "/live.json",
              replay = folder + "/replay.json";
  RunResult r = RunGame({"--headless", "--scene", "AdsLab", "--ads", "empty", "--setting",
                         "adNetworks.video.fillRate=1", "--frames", "90", "--data-dir",
                         folder + "/data", "--record", recording, "--state-out", live},
                        folder);
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunGame({"--headless", "--input", recording, "--state-out", replay}, folder);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string dump = ReadFile(live);
  EXPECT_EQ(FirstDifference(dump, ReadFile(replay)), "");
  auto state = nlohmann::json::parse(dump);
  int managers = 0;
  for (const auto& o : state["objects"]) {
    if (o["path"] != "MobileAdsManager") continue;
    ++managers;
    EXPECT_EQ(o["components"][0]["ready"], (nlohmann::json{{"interstitial", false},
                                                           {"rewarded", false},
                                                           {"video", true},
                                                           {"rewardedVideo", true}}));
  }
  EXPECT_EQ(managers, 1);
}

// The menu's bottom banner is the menu's: it shows under the menu and is gone in the town,
// where it would cover the action buttons.
TEST(MenuBannerTest, ShowsUnderTheMenuAndGoesWithIt) {
  std::string folder = TempFolder();
  std::string script = folder + "/play.jsonl";
  std::ofstream(script) << R"({"frame": 150, "click": "Canvas/PlayButton"})"
                           "\n";
  const std::pair<int, bool> cases[] = {{140, true}, {400, false}};  // frames run, banner shown
  for (const auto& [frames, shown] : cases) {
    std::string out = folder + "/state.json";
    RunResult r = RunGame({"--headless", "--frames", std::to_string(frames), "--data-dir",
                           folder + "/data", "--input", script, "--state-out", out},
                          folder);
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(ReadFile(out));
    EXPECT_EQ(state["activeScene"], shown ? "GameScene" : "Town") << frames;
    EXPECT_EQ(state["adNetworks"]["primary"]["banners"]["bottom"]["visible"], shown)
        << frames << " frames: " << state["adNetworks"]["primary"]["banners"].dump();
  }
}

// Only a full fill shows the rewarded ad (and then a transition advert that holds the scene);
// with nothing to show the transition leads to the menu at once; when every show fails the
// transition's video fails too and the player stays.
INSTANTIATE_TEST_SUITE_P(
    Presets, AdsRunTest,
    ::testing::Values(Preset{"fill", 1, true, "AdsLab"}, Preset{"empty", 0, true, "GameScene"},
                      Preset{"fail", 0, false, ""}, Preset{"showfail", 0, true, "AdsLab"},
                      Preset{"slow", 0, true, ""}, Preset{"never", 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pt::test
