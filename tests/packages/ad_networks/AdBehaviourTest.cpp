/*
 * Checks how advert settings are read from JSON and how a named preset is written into that JSON.
 * FromSettings turns the "adNetworks" object into typed values and gathers complaints in a string,
 * while ApplyAdsPreset edits the JSON beforehand. The second test chains them in that order, so
 * what a preset writes must also read back without complaint.
 */
#include <gtest/gtest.h>

#include "packages/ad_networks/AdBehaviour.h"

namespace {

using pt::ads::AdBehaviour;
using pt::ads::AdNetworksSettings;

TEST(AdBehaviourTest, SettingsOverTheDefaultsAndBadValuesNamed) {
  std::string error;
  auto s =
      AdNetworksSettings::FromSettings({{"adNetworks",
                                         {{"primary", {{"loadDelay", 2.5}, {"fillRate", 1.5}}},
                                          {"video", {{"initFails", "yes"}, {"skipAfter", 1}}}}}},
                                       error);
  // Good values are kept beside bad ones: loadDelay is taken although fillRate in the same object
  // is refused.
  EXPECT_EQ(s.primary.loadDelay, 2.5);
  EXPECT_EQ(s.primary.fillRate, 1) << "out of range keeps the default";
  EXPECT_EQ(s.video.skipAfter, 1);
  EXPECT_FALSE(s.video.initFails);
  EXPECT_NE(error.find("\"adNetworks\".primary: \"fillRate\" wants a number from 0 to 1"),
            std::string::npos)
      << error;
  // Both messages are in the one string, so a bad value in primary does not stop the reading of
  // video.
  EXPECT_NE(error.find("\"adNetworks\".video: \"initFails\" wants true or false"),
            std::string::npos)
      << error;
}

TEST(AdBehaviourTest, PresetsSetBothNetworksFromFullFill) {
  struct Case {
    const char* preset;
    const char* key;
    nlohmann::json primary, video;
  };
  const Case cases[] = {
      {"fill", "fillRate", 1, 1},
      {"empty", "fillRate", 0, 0},
      {"fail", "loadErrorRate", 1, 1},
      {"fail", "initFails", false, true},
      {"showfail", "showErrorRate", 1, 1},
      {"slow", "loadDelay", 20, 20},
      {"never", "loadNeverAnswers", true, true},
  };
  for (const Case& c : cases) {
    // An earlier preset or setting of another kind does not linger.
    nlohmann::json settings = {
        {"adNetworks", {{"primary", {{"fillRate", 0}, {"expireAfter", 9}}}}}};
    std::string error;
    // Asserted, since the lookups below use operator[], which inserts null for a key the preset
    // has not set.
    ASSERT_TRUE(pt::ads::ApplyAdsPreset(settings, c.preset, error)) << error;
    EXPECT_EQ(settings["adNetworks"]["primary"][c.key], c.primary) << c.preset;
    EXPECT_EQ(settings["adNetworks"]["video"][c.key], c.video) << c.preset;
    EXPECT_EQ(settings["adNetworks"]["primary"]["expireAfter"], 9);
    std::string why;
    AdNetworksSettings::FromSettings(settings, why);
    EXPECT_TRUE(why.empty()) << why;
  }
  nlohmann::json settings;
  std::string error;
  EXPECT_FALSE(pt::ads::ApplyAdsPreset(settings, "lots", error));
  EXPECT_EQ(error, "--ads wants one of fill, empty, fail, showfail, slow, never (got 'lots')");
}

}  // namespace
