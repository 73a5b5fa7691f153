// Random running and jumping everywhere in the town: the dog stays on the ground or above it,
// inside the town, without the physics world ever having to fish it out from under the ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/SceneManager.h"
#include "tests/game/town/RandomRun.h"
#include "tests/support/TestSupport.h"

namespace {

using town_run::kStarts;
using town_run::Start;

// Bullet lets a resting body sink this far before it pushes back.
constexpr float kTolerance = 0.05f;

class TownGroundTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.Frame();
    dog = engine.FindObjectOfType<PlayerMoveController>();
    ASSERT_NE(dog, nullptr);
  }
  void Check(const Start& start, unsigned seed, int frames) {
    const town_run::Report r = town_run::Run(engine, *dog, start, seed, frames);
    EXPECT_LE(r.worstDepth, kTolerance) << start.name << ", seed " << seed << ": " << r.Describe();
    EXPECT_FALSE(r.leftTown) << start.name << ", seed " << seed << ": " << r.Describe();
    EXPECT_EQ(log.Count("under the ground"), 0) << start.name << ", seed " << seed;
    for (const std::string& line : log.Lines())
      if (line.find("under the ground") != std::string::npos) ADD_FAILURE() << line;
  }

  pt::test::LogCapture log;
  pt::Engine engine{pt::test::HeadlessConfig()};
  PlayerMoveController* dog = nullptr;
};

// A hundred seconds of play from each start (five, from three of them, under the sanitizers); the
// soak (tools/soak) plays far longer.
TEST_P(TownGroundTest, RandomRunningAndJumpingKeepsTheDogOnTheGround) {
  const Start& start = kStarts[GetParam()];
#ifdef PAWTOWN_SANITIZED
  constexpr int kFrames = 150;
#else
  constexpr int kFrames = 3000;
#endif
  Check(start, 42u + static_cast<unsigned>(GetParam()), kFrames);
}

#ifdef PAWTOWN_SANITIZED
constexpr int kStartsRun = 3;  // the spawn, the hill ring and the ramp
#else
constexpr int kStartsRun = static_cast<int>(std::size(kStarts));
#endif
INSTANTIATE_TEST_SUITE_P(Everywhere, TownGroundTest, ::testing::Range(0, kStartsRun),
                         [](const auto& info) {
                           std::string name = kStarts[info.param].name;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

// The long version: PAWTOWN_SOAK_FRAMES frames (default 20,000) from every start, and one run of
// five times that from the spawn; or, with PAWTOWN_SOAK_START (an index into the starts) and
// PAWTOWN_SOAK_SEED, the one run they name (to look into a failure). Run by tools/soak, not by
// ctest.
class TownSoak : public TownGroundTest {};
TEST_F(TownSoak, DISABLED_RandomRunningAndJumping) {
  auto number = [](const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
  };
  const int frames = number("PAWTOWN_SOAK_FRAMES", 20000);
  const int only = number("PAWTOWN_SOAK_START", -1);
  if (only >= 0 && only < static_cast<int>(std::size(kStarts))) {
    Check(kStarts[only], static_cast<unsigned>(number("PAWTOWN_SOAK_SEED", 1)), frames);
    return;
  }
  for (int i = 0; i < static_cast<int>(std::size(kStarts)); ++i)
    Check(kStarts[i], 1000u + static_cast<unsigned>(i), frames);
  Check(kStarts[0], 42u, frames * 5);
}

}  // namespace
