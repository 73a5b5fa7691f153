/*
 * Checks that an obstacle cuts its box out of the navigation mesh while carving is on and gives
 * the floor back afterwards. The fixture builds a walled floor with a door in its gap; the tests
 * change the door or add a plank, run frames so the change reaches the mesh, then query paths,
 * sample points or follow an agent.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavWorld.h"

namespace pt::test {
namespace {

// A wall along x = 0 with a doorway at z in [-1.5, 1.5] and a far gap at z in [10, 15].
class NavMeshObstacleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NavGeometry g = NavWorld::Floor();
    NavWorld::Wall(g, Vec3(0, 0, -8.25f), Vec3(1, 2, 13.5f));
    NavWorld::Wall(g, Vec3(0, 0, 5.75f), Vec3(1, 2, 8.5f));
    w.Build(g);
    GameObject* go = w.engine.CreateObject("Door");
    go->GetTransform().SetPosition(Vec3(0, 1, 0));
    door = go->AddComponent<NavMeshObstacle>();
    // The box spans z -1.5 to 1.5, exactly the doorway between the two walls.
    door->size = Vec3(1, 2, 3);
  }
  float PathLength() {
    NavPath path;
    EXPECT_TRUE(w.Nav().CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
    return path.length;
  }
  NavWorld w;
  NavMeshObstacle* door = nullptr;
};

TEST_F(NavMeshObstacleTest, CarvingForcesADetourAndLiftingItRestoresTheWay) {
  w.engine.Frame();
  EXPECT_NEAR(PathLength(), 10.0f, 0.5f);
  EXPECT_FALSE(door->IsCarved());  // not carving yet

  door->carving = true;
  w.engine.Frame();
  EXPECT_TRUE(door->IsCarved());
  // Through the gap at z = 10 the way is at least 2 * sqrt(25 + 100), about 22.4.
  EXPECT_GT(PathLength(), 22.0f);  // round by the far gap

  door->SetEnabled(false);
  w.engine.Frame();
  EXPECT_NEAR(PathLength(), 10.0f, 0.5f);
}

TEST_F(NavMeshObstacleTest, AWalkingAgentTakesTheDetourWhenTheDoorShuts) {
  NavMeshAgent* agent = w.Agent(Vec3(-8, 0, 0));
  const Vec3 goal(8, 0, 0);
  agent->SetDestination(goal);
  w.engine.RunFrames(10);
  ASSERT_LT(agent->GetTransform().Position().x, -2.0f);
  door->carving = true;
  Vec3 last = agent->GetTransform().Position();
  const bool arrived = w.RunUntil([&] {
    const Vec3 p = agent->GetTransform().Position();
    // A change of sign in x between two frames means the agent has just crossed the wall's line.
    if ((last.x < 0) != (p.x < 0)) {
      EXPECT_GT(p.z, 9.5f);  // through the far gap only
    }
    last = p;
    return agent->Velocity() == Vec3(0);
  });
  ASSERT_TRUE(arrived);
  EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), goal), 0.0f, 0.05f);
}

TEST_F(NavMeshObstacleTest, BoxFollowsTheObjectsTurnAndMoves) {
  // A long thin box turned 45 degrees: its local x axis runs along (1, 0, -1).
  GameObject* go = w.engine.CreateObject("Plank");
  go->GetTransform().SetPosition(Vec3(-8, 1, 8));
  go->GetTransform().SetEulerAngles(Vec3(0, 45, 0));
  auto* plank = go->AddComponent<NavMeshObstacle>();
  plank->size = Vec3(6, 2, 0.2f);
  plank->carving = true;
  w.engine.Frame();
  Vec3 hit;
  // This point is (2, -2) from the centre, 2.83 along a half length of 3, so the turned plank
  // covers it; unturned, it would miss.
  EXPECT_FALSE(w.mesh->SamplePosition(Vec3(-6, 0, 6), 0.2f, hit));
  EXPECT_TRUE(w.mesh->SamplePosition(Vec3(-6, 0, 10), 0.2f, hit));

  go->GetTransform().SetPosition(Vec3(-8, 1, -8));
  w.engine.Frame();
  EXPECT_TRUE(w.mesh->SamplePosition(Vec3(-6, 0, 6), 0.2f, hit));
  EXPECT_FALSE(w.mesh->SamplePosition(Vec3(-6, 0, -10), 0.2f, hit));
}

}  // namespace
}  // namespace pt::test
