#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/Flock.h"
#include "game/world/GlobalFlock.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::GameObject;
using pt::Vec3;

// The town's living things: where they stand and that they play out in the loaded scene.
class TownLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.Frame();
  }
  GameObject* Find(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return o;
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
  }
  int Flying(const GlobalFlock& home) {
    int n = 0;
    for (const auto& b : home.allBirds) n += b->GetComponent<Flock>()->IsEnabled();
    return n;
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
};

TEST_F(TownLifeTest, PigeonsSitOnTheSquareAndFlyUpForTheDogUntilItHasGone) {
  GameObject* pigeons = Find("CentreSquare/Pigeons");
  ASSERT_TRUE(pigeons);
  auto* home = pigeons->GetComponent<GlobalFlock>();
  auto* box = pigeons->GetComponent<pt::BoxCollider>();
  ASSERT_TRUE(home && box && box->isTrigger);
  ASSERT_TRUE(pigeons->GetComponent<pt::Rigidbody>()->isKinematic);
  const Vec3 centre = pigeons->GetTransform().Position();
  const Vec3 lo = centre + box->center - box->size / 2.0f;
  const Vec3 hi = centre + box->center + box->size / 2.0f;
  // The trigger reaches the ground, holds the box of air with room to spare, keeps clear of
  // the spawn, and the landing spot is outside it.
  EXPECT_LE(lo.y, 0.0f);
  for (int a : {0, 1, 2}) {
    EXPECT_GE(hi[a] - (centre[a] + home->flightLimits[a]), 1.0f) << a;
    if (a != 1) {
      EXPECT_GE((centre[a] - home->flightLimits[a]) - lo[a], 1.0f) << a;
    }
  }
  EXPECT_GT(std::min(std::abs(lo.x), std::abs(hi.z)), 2.0f);
  const Vec3 back = home->returnPos->Position();
  EXPECT_FALSE(back.x > lo.x && back.x < hi.x && back.z > lo.z && back.z < hi.z);

  ASSERT_EQ(home->allBirds.size(), 38u);
  for (const auto& b : home->allBirds) {
    EXPECT_TRUE(b->CompareTag("Pigeon"));
    EXPECT_NEAR(b->GetTransform().Position().y, 0.04f, 0.05f);  // on the paving
  }
  EXPECT_EQ(Flying(*home), 0);

  // The dog runs in: every bird goes up; it leaves: they all come down again.
  GameObject* dog = engine.FindWithTag("Player");
  ASSERT_TRUE(dog);
  dog->GetTransform().SetPosition(Vec3(centre.x, 0.1f, centre.z));
  engine.RunFrames(5);
  EXPECT_EQ(Flying(*home), 38);
  EXPECT_TRUE(home->playerAlert);
  engine.RunFrames(90);
  dog->GetTransform().SetPosition(Vec3(-12, 0.1f, 8));
  int frames = 0;
  while (Flying(*home) > 0 && frames < 1800) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(Flying(*home), 0) << frames;
  EXPECT_FALSE(home->playerAlert);
}

}  // namespace
