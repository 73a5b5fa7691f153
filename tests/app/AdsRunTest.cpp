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
