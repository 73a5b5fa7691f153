/*
 * Runs NavMeshAgent components on a floor split by one wall and checks how a destination becomes a
 * path and then movement. SetDestination marks the path as pending, the next frame plans it and
 * the frames after that walk it until the agent brakes at its stopping distance. While a path is
 * pending the remaining distance is infinite, so a caller that compares it with a small distance
 * does not take the agent for arrived. The tests therefore set a destination, run at least one
 * frame and only then read path and velocity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/nav/NavWorld.h"

namespace pt::test {
namespace {

// Sets its agent's destination to a target every physics step, as a pursuer does.
class Chaser : public Component {
 public:
  static void Reflect(TypeBuilder<Chaser>&) {}
  // The target moves first and is then handed over, so the agent gets a slightly different
  // destination on each step. A step counts as pending when that call left the path waiting for a
  // new plan.
  void FixedUpdate() override {
    target += step;
    agent->SetDestination(target);
    if (agent->PathPending()) ++pendingSteps;
  }
  NavMeshAgent* agent = nullptr;
  Vec3 target{0}, step{0};
  int pendingSteps = 0;
};

class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NavGeometry g = NavWorld::Floor();
    // The wall is centred at z -3.5 and is 23 long, so it spans 11.5 to either side. The way round
    // is past its end at z 8, which the tests that cross from negative to positive x depend on.
    NavWorld::Wall(g, Vec3(0, 0, -3.5f), Vec3(1, 2, 23));  // z from -15 to 8
    w.Build(g);
  }
  NavWorld w;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToItsStoppingDistance) {
  // The second argument is the stopping distance, the 1.0 that the end of the test checks for.
  NavMeshAgent* agent = w.Agent(Vec3(-5, 0, 0), 1.0f);
  ASSERT_TRUE(agent->IsOnNavMesh());
  const Vec3 goal(5, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));
  // Planned in the next navigation step; until then nothing may read as arrived.
  EXPECT_TRUE(agent->PathPending());
  EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
  w.engine.Frame();
  EXPECT_FALSE(agent->PathPending());
  // The goal is 10 away in a straight line, but the path bends round the wall's end at z 8: two
  // legs of about 9.4 each, close to 18.9. A value near 10 would mean the wall was ignored.
  EXPECT_GT(agent->RemainingDistance(), 18.0f);

  Transform& t = agent->GetTransform();
  float previous = agent->RemainingDistance();
  bool rising = false;
  Vec3 last = t.Position();
  const bool arrived = w.RunUntil([&] {
    const Vec3 p = t.Position();
    // Crossing the wall's line is only possible past its end.
    if ((last.x < 0) != (p.x < 0)) {
      EXPECT_GT(p.z, 8.0f);
    }
    last = p;
    // The small margin lets rounding pass; any real growth would mean that the agent strayed or
    // was sent on a longer path.
    if (agent->RemainingDistance() > previous + 1e-3f) rising = true;
    previous = agent->RemainingDistance();
    // Both conditions are needed. The velocity is also zero before the agent sets off, and the
    // distance can fall below 1 while it is still braking.
    return agent->Velocity() == Vec3(0) && agent->RemainingDistance() <= 1.0f;
  });
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(rising);
  EXPECT_NEAR(FlatDistance(t.Position(), goal), 1.0f, 0.1f);
  // Arriving does not clear the path.
  EXPECT_TRUE(agent->HasPath());
  // It turned to walk: facing roughly down the last leg (towards -z, +x).
  EXPECT_LT(t.Forward().z, 0.0f);
}

TEST_F(NavMeshAgentTest, OffTheMeshItSaysSoAndGetsNoPath) {
  LogCapture log;
  NavMeshAgent* agent = w.Agent(Vec3(60, 0, 60));
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 0)));
  // The second refused call is there for the count below: two failures must still give one report.
  EXPECT_FALSE(agent->SetDestination(Vec3(1, 0, 0)));
  EXPECT_FALSE(agent->PathPending());
  EXPECT_FALSE(agent->HasPath());
  // Without a pending path the distance is 0, not infinite, so this value alone does not prove
  // arrival; HasPath tells the two apart.
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
  w.engine.RunFrames(10);
  EXPECT_EQ(agent->GetTransform().Position(), Vec3(60, 0, 60));
  // Reported once, naming the object, not on every call.
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("NavMeshAgent on 'Agent'"));
  // Put back on the mesh, it works again.
  EXPECT_TRUE(agent->Warp(Vec3(-5, 0, 0)));
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination(Vec3(-5, 0, 5)));
}

TEST_F(NavMeshAgentTest, DisabledAgentIsFrozenAndComesBackWhenEnabled) {
  LogCapture log;
  NavMeshAgent* agent = w.Agent(Vec3(-5, 0, 0));
  agent->SetDestination(Vec3(-5, 0, 12));
  w.engine.RunFrames(15);
  const Vec3 at = agent->GetTransform().Position();
  // Makes sure the agent was really walking, or standing still while disabled would prove nothing.
  ASSERT_GT(FlatDistance(at, Vec3(-5, 0, 0)), 0.5f);
  agent->SetEnabled(false);
  w.engine.RunFrames(30);
  EXPECT_EQ(agent->GetTransform().Position(), at);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->SetDestination(Vec3(-5, 0, 12)));
  EXPECT_TRUE(log.Contains("disabled agent"));

  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  // Disabling dropped the path, so enabling alone does not set the agent moving again; it needs a
  // new destination.
  ASSERT_TRUE(agent->SetDestination(Vec3(-5, 0, 12)));
  // Zero velocity also fits an agent whose path is not planned yet, so HasPath is asked for as
  // well.
  EXPECT_TRUE(w.RunUntil([&] { return agent->Velocity() == Vec3(0) && agent->HasPath(); }));
  EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), Vec3(-5, 0, 12)), 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, StoppingKeepsThePathAndResumingFollowsIt) {
  NavMeshAgent* agent = w.Agent(Vec3(-5, 0, 0));
  const Vec3 goal(5, 0, 0);
  agent->SetDestination(goal);
  w.engine.RunFrames(20);
  agent->isStopped = true;
  w.engine.RunFrames(30);  // a second: enough to brake from full speed
  const Vec3 held = agent->GetTransform().Position();
  // Taken after braking, so the ten frames that follow must leave both the position and this
  // distance unchanged.
  const float remaining = agent->RemainingDistance();
  w.engine.RunFrames(10);
  EXPECT_EQ(agent->GetTransform().Position(), held);
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_TRUE(agent->HasPath());
  EXPECT_FALSE(agent->PathPending());
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), remaining);
  // There was still a long way to go, so the agent stands still because it was stopped and not
  // because it arrived.
  EXPECT_GT(remaining, 5.0f);

  agent->isStopped = false;
  EXPECT_TRUE(w.RunUntil([&] { return agent->Velocity() == Vec3(0); }));
  EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), goal), 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, ChasingATargetEveryPhysicsStepKeepsMovingWithoutReplanning) {
  NavMeshAgent* agent = w.Agent(Vec3(-10, 0, -10));
  // Faster than the target's 2.5 m/s, so the agent gains on it over the run.
  agent->speed = 4;
  GameObject* go = w.engine.CreateObject("Chaser");
  auto* chaser = go->AddComponent<Chaser>();
  chaser->agent = agent;
  chaser->target = Vec3(-10, 0, 0);
  chaser->step = Vec3(0, 0, 0.05f);  // 2.5 m/s along z, never reached
  w.engine.Frame();                  // first plan
  // The first plan may count as pending, so later steps are compared with this number and not with
  // zero.
  const int pendingAtStart = chaser->pendingSteps;
  Vec3 last = agent->GetTransform().Position();
  float slowest = 100;
  for (int i = 0; i < 90; ++i) {
    w.engine.Frame();
    const Vec3 p = agent->GetTransform().Position();
    // The first 31 frames are left out because the agent is still speeding up. Distance per frame
    // times 30 frames gives metres per second.
    if (i > 30) slowest = std::min(slowest, FlatDistance(p, last) * 30.0f);
    last = p;
  }
  // No later step had to wait for a plan: a small move of the target is taken up without making
  // the path pending, which is why the agent never slows down.
  EXPECT_EQ(chaser->pendingSteps, pendingAtStart);
  EXPECT_GT(slowest, 3.5f);
  // The gap starts at 10. Closing at up to 1.5 m/s for three seconds takes off at most 4.5, so the
  // limit of 8 leaves room for the slow start.
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), chaser->target), 8.0f);
}

TEST_F(NavMeshAgentTest, AFarNewDestinationIsPendingUntilTheNextStep) {
  NavMeshAgent* agent = w.Agent(Vec3(-5, 0, 0));
  agent->SetDestination(Vec3(-5, 0, 10));
  w.engine.RunFrames(5);
  ASSERT_FALSE(agent->PathPending());
  // Unlike the small steps of a chase, this target lies far off and behind the agent, so the old
  // path is of no use and a new plan is needed.
  agent->SetDestination(Vec3(-12, 0, -12));
  EXPECT_TRUE(agent->PathPending());
  EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
  w.engine.Frame();
  EXPECT_FALSE(agent->PathPending());
  // Both points are on the same side of the wall, so the path is a straight line and its length is
  // the plain distance.
  EXPECT_NEAR(agent->RemainingDistance(),
              glm::length(agent->GetTransform().Position() - Vec3(-12, 0, -12)), 0.5f);
}

TEST_F(NavMeshAgentTest, AnyNumberOfAgentsGetPaths) {
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 300; ++i) {
    // Fills a grid of 20 columns and 15 rows, from x -12 to -2.5 and z -12 to 9. The integer
    // division i / 20 gives the row.
    NavMeshAgent* a = w.Agent(Vec3(-12 + (i % 20) * 0.5f, 0, -12 + (i / 20) * 1.5f));
    ASSERT_TRUE(a->SetDestination(Vec3(10, 0, 10)));
    agents.push_back(a);
  }
  // A single frame has to plan all 300 paths; none may be put off to a later one.
  w.engine.Frame();
  for (NavMeshAgent* a : agents) {
    EXPECT_TRUE(a->HasPath());
    // The goal lies towards +x and +z, so a positive sum shows that the agent has already set off
    // and does not just hold a path.
    EXPECT_GT(a->Velocity().x + a->Velocity().z, 0.0f);
  }
}

}  // namespace
}  // namespace pt::test
