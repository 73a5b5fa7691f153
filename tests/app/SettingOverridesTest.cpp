/*
 * Follows "path=value" setting texts from the command line into a JSON settings tree. The first
 * test parses single texts, the second applies a preset and then a list of texts to a tree, and
 * the third has ParseCommandLine collect the raw texts and the preset name. Bad input must give an
 * error and leave the tree unchanged.
 */
#include "app/SettingOverrides.h"

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace pt::app {
namespace {

TEST(SettingOverridesTest, ValuesAreJsonWhenTheyReadAsJsonElseText) {
  struct Case {
    const char* text;
    std::vector<std::string> path;
    nlohmann::json value;
  };
  // The path ends at the first '=', so "x=a=b" keeps "a=b" as its value. A bare 777 becomes a
  // number, while JSON quotes keep it a string.
  const Case cases[] = {
      {"adNetworks.primary.fillRate=0.25", {"adNetworks", "primary", "fillRate"}, 0.25},
      {"ads.videoGameId=777", {"ads", "videoGameId"}, 777},
      {"ads.videoGameId=\"777\"", {"ads", "videoGameId"}, "777"},
      {"productName=Pawtown Beta", {"productName"}, "Pawtown Beta"},
      {"a.b=[1, 2]", {"a", "b"}, nlohmann::json::array({1, 2})},
      {"flag=true", {"flag"}, true},
      {"empty=", {"empty"}, ""},
      {"x=a=b", {"x"}, "a=b"},
  };
  for (const Case& c : cases) {
    SettingOverride o;
    std::string error;
    ASSERT_TRUE(SettingOverride::Parse(c.text, o, error)) << c.text << ": " << error;
    EXPECT_EQ(o.path, c.path) << c.text;
    EXPECT_EQ(o.value, c.value) << c.text;
  }
  // Refused are a text without '=', an empty path, and an empty path segment in the middle, at the
  // start or at the end.
  for (const char* bad : {"nothing", "=1", "a..b=1", ".a=1", "a.=1"}) {
    SettingOverride o;
    std::string error;
    EXPECT_FALSE(SettingOverride::Parse(bad, o, error)) << bad;
    EXPECT_NE(error.find("--setting"), std::string::npos);
  }
}

TEST(SettingOverridesTest, ThePresetFirstThenEachSettingInOrder) {
  nlohmann::json settings = {{"physics", {{"gravity", {0, -9.81, 0}}}}};
  std::string error;
  ASSERT_TRUE(ApplySettingOverrides(
      settings, "empty",
      {"adNetworks.video.fillRate=1", "adNetworks.primary.loadDelay=2", "new.section.key=x"},
      error))
      << error;
  // No setting names this key, so its 0 can come only from the preset.
  EXPECT_EQ(settings["adNetworks"]["primary"]["fillRate"], 0);
  EXPECT_EQ(settings["adNetworks"]["video"]["fillRate"], 1);
  EXPECT_EQ(settings["adNetworks"]["primary"]["loadDelay"], 2);
  EXPECT_EQ(settings["new"]["section"]["key"], "x");

  // Nothing changes when one of them cannot apply.
  nlohmann::json before = settings;
  // The valid ads.x=1 stands before the failing entry, so applying settings in place one by one
  // would leave it behind and break the comparison with the copy.
  EXPECT_FALSE(ApplySettingOverrides(settings, "", {"ads.x=1", "physics.gravity.y=0"}, error));
  EXPECT_EQ(error, "--setting physics.gravity.y=0: 'physics.gravity' is a value, not a section");
  EXPECT_EQ(settings, before);
}

TEST(SettingOverridesTest, TheCommandLineTakesRepeatedSettingsAndKnownPresetsOnly) {
  std::vector<const char*> args = {"pawtown", "--setting", "a=1",  "--ads",
                                   "slow",    "--setting", "b.c=2"};
  Options o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error)) << error;
  EXPECT_EQ(o.settings, (std::vector<std::string>{"a=1", "b.c=2"}));
  EXPECT_EQ(o.ads, "slow");
  // An unknown preset, a setting without '=' and an option missing its value all fail during
  // parsing, before any settings are touched.
  for (std::vector<const char*> bad : {std::vector<const char*>{"pawtown", "--ads", "plenty"},
                                       std::vector<const char*>{"pawtown", "--setting", "x"},
                                       std::vector<const char*>{"pawtown", "--ads"}}) {
    Options b;
    EXPECT_FALSE(ParseCommandLine(static_cast<int>(bad.size()), bad.data(), b, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace pt::app
