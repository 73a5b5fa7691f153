/*
 * Feeds argument lists to ParseCommandLine and checks both outcomes: an accepted list must land in
 * the matching Options fields, and a refused one must return false with a usable message. The
 * Parse helper turns a plain list into the argc and argv pair the parser takes. Each call gets a
 * fresh Options and error text, so no case sees another's leftovers.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt::app {
namespace {

// The list is taken by value so the program name can go into slot 0, as in a real argv;
// {"--frames"} arrives as two arguments.
bool Parse(std::vector<const char*> args, Options& out, std::string& error) {
  args.insert(args.begin(), "pawtown");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(CommandLineTest, ReadsEveryFlag) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--screen",
                     "800x600",
                     "--safe-area",
                     "0,10,800,580",
                     "--now",
                     "2022-03-18 19:00:00",
                     "--frames",
                     "90",
                     "--scene",
                     "Town",
                     "--data-dir",
                     "/tmp/x",
                     "--seed",
                     "7",
                     "--input",
                     "in.jsonl",
                     "--state-out",
                     "s.json",
                     "--screenshot",
                     "a.png",
                     "--screenshot-frame",
                     "3",
                     "--audio-out",
                     "a.wav"},
                    o, error))
      << error;
  // The list leaves out --headless, since it is refused together with --screenshot, as the last
  // case below shows.
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.screenWidth, 800);
  EXPECT_EQ(o.screenHeight, 600);
  // ASSERT ends the test here if the optional is empty, before the lines below dereference it.
  ASSERT_TRUE(o.safeArea);
  EXPECT_FLOAT_EQ(o.safeArea->y, 10);
  EXPECT_FLOAT_EQ(o.safeArea->height, 580);
  ASSERT_TRUE(o.now);
  // The 24-hour input 19:00:00 reads back on a 12-hour clock, month first.
  EXPECT_EQ(o.now->ToText(), "03/18/2022 7:00:00 PM");
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.scene, "Town");
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.inputFile, "in.jsonl");
  EXPECT_EQ(o.stateOut, "s.json");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.screenshotFrame, 3);
  EXPECT_EQ(o.audioOut, "a.wav");
}

TEST(CommandLineTest, RefusesBadValuesNamingTheFlag) {
  struct Case {
    std::vector<const char*> args;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--screen", "800"}, "--screen"},
      {{"--screen", "0x600"}, "--screen"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--now", "yesterday"}, "--now"},
      {{"--safe-area", "1,2,3"}, "--safe-area"},
      {{"--seed", "-"}, "--seed"},
      {{"--bogus"}, "--bogus"},
      {{"--screenshot", "a.png", "--headless"}, "--screenshot needs rendering"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    // Matching only a fragment leaves the rest of the wording free to change.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pt::app
