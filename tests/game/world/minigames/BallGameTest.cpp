/*
 * Checks how BallControl and ThrowControl turn touches into throws and contacts into goals or
 * fails. A fixture builds a headless engine with a camera, the ball and a ring, and records the
 * throw, goal and fail events. The gesture tests feed touches and run frames, so input, thrower
 * and physics all take part. The outcome tests call the ball's trigger and collision handlers
 * directly after SetThrown has opened a throw, since contacts count only during one. A reported
 * outcome is cleared in the next frame, so the number of frames run between calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/world/BallControl.h"
#include "game/world/ThrowControl.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// A ball hanging in front of a camera, no ground: enough for gestures and the outcome rules.
class BallGame : public ::testing::Test {
 protected:
  // The ball hangs 3 units in front of the camera at the same height, with gravity off so that it
  // stays put until a test moves it. The ring is 3 units higher than the ball, and the closing
  // frame lets the new components run once before the test begins.
  BallGame() {
    GameObject* cam = engine.CreateObject("Court Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(Vec3(0, 1, -3));
    camera = cam->AddComponent<Camera>();
    GameObject* g = engine.CreateObject("Ball");
    g->GetTransform().SetPosition(Vec3(0, 1, 0));
    g->AddComponent<SphereCollider>()->radius = 0.12f;
    body = g->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    source = g->AddComponent<AudioSource>();
    source->playOnAwake = false;
    ball = g->AddComponent<BallControl>();
    thrower = g->AddComponent<ThrowControl>();
    ringObject = engine.CreateObject("Ring");
    ringObject->GetTransform().SetPosition(Vec3(0, 4, 4));
    ball->ring = ringObject;
    // The events are static and outlive the fixture, so the returned handles are kept for removal.
    // Each goal stores its clean flag, which gives both the number of goals and their kind.
    throws = BallControl::OnThrow.AddListener([this] { ++thrownCount; });
    goals = BallControl::OnGoal.AddListener([this](bool clean) { goalsSeen.push_back(clean); });
    fails = BallControl::OnFail.AddListener([this] { ++failCount; });
    Frames(1);
  }
  // The listeners capture this, so leaving one registered would let a later test's ball call into
  // a destroyed fixture.
  ~BallGame() override {
    BallControl::OnThrow.RemoveListener(throws);
    BallControl::OnGoal.RemoveListener(goals);
    BallControl::OnFail.RemoveListener(fails);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  Input& In() { return engine.GetService<Input>(); }
  // Each phase gets a frame of its own, so a Began and an Ended are seen as separate steps. To put
  // two fingers into one frame, feed the first through In() directly.
  void Touch(const Vec2& at, TouchPhase phase, int finger = 0) {
    In().FeedTouch(finger, at, phase);
    Frames(1);
  }
  // Projects the current position, so ask again once the ball has moved.
  Vec2 BallOnScreen() const {
    return Vec2(camera->WorldToScreenPoint(ball->GetTransform().Position()));
  }
  // A trigger or a solid body for the ball's contact handlers.
  Collider& Zone(const std::string& name, const std::string& tag = "Untagged",
                 bool trigger = true) {
    // Placed 50 units to the side to stay clear of the ball in the physics steps; the tests call
    // the contact handlers themselves.
    GameObject* g = engine.CreateObject(name);
    if (tag != "Untagged") g->SetTag(tag);
    g->GetTransform().SetPosition(Vec3(50, 0, 0));
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = trigger;
    return *box;
  }
  // Makes a new solid body on each call and fills in just the collider and its object. The engine
  // owns the body, so the result can be reused for several contacts.
  Collision Hit(const std::string& tag) {
    Collision c;
    c.collider = &Zone(tag + "Body", tag, false);
    c.gameObject = &c.collider->GetGameObject();
    return c;
  }

  // Declared first, so it is built before and destroyed after the other members; the pointers
  // below refer to objects it owns.
  Engine engine{HeadlessConfig()};
  Camera* camera = nullptr;
  Rigidbody* body = nullptr;
  AudioSource* source = nullptr;
  BallControl* ball = nullptr;
  ThrowControl* thrower = nullptr;
  GameObject* ringObject = nullptr;
  // Listener handles, not counts: the results are in thrownCount, failCount and goalsSeen.
  int throws = 0, goals = 0, fails = 0;
  int thrownCount = 0, failCount = 0;
  std::vector<bool> goalsSeen;
};

TEST_F(BallGame, GesturesGrabDragAndThrowOnlyWithOneFingerEndingAboveTheirStart) {
  struct Case {
    const char* what;
    bool secondFinger;
    float endDy;  // pixels from where the gesture began
    bool throwBack;
    bool thrown;
    bool stillHeld;
  };
  const Case cases[] = {
      {"upward flick", false, 120, false, true, false},
      {"ends level with its start", false, 0, false, false, true},
      {"ends below its start", false, -80, false, false, true},
      {"ends below, throw back allowed", false, -80, true, true, false},
      {"a second finger", true, 120, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two of the cases leave the ball held, so that state is cleared before each round.
    thrower->Reset();
    thrower->isThrowBackAvailable = c.throwBack;
    ball->GetTransform().SetPosition(Vec3(0, 1, 0));
    // Gravity is on beforehand, so the last check of the round can show that holding turns it off
    // and a throw leaves it on.
    body->SetUseGravity(true);
    thrownCount = 0;
    const Vec2 start = BallOnScreen();
    // Fed without running a frame, so both fingers are down in the same frame and the grab is
    // refused.
    if (c.secondFinger) In().FeedTouch(1, Vec2(100, 100), TouchPhase::Began);
    Touch(start, TouchPhase::Began);
    EXPECT_EQ(thrower->isHolding, !c.secondFinger);
    Touch(start + Vec2(0, c.endDy * 0.5f), TouchPhase::Moved);
    Touch(start + Vec2(0, c.endDy), TouchPhase::Ended);
    if (c.secondFinger) Touch(Vec2(100, 100), TouchPhase::Ended, 1);
    EXPECT_EQ(thrower->isThrown, c.thrown);
    EXPECT_EQ(thrownCount, c.thrown ? 1 : 0);
    // A gesture that doesn't throw keeps its hold: ending 80 pixels lower leaves the ball held
    // unless throwing back is allowed.
    EXPECT_EQ(thrower->isHolding, c.stillHeld);
    EXPECT_EQ(body->useGravity, !thrower->isHolding);
    Frames(1);
  }
}

TEST_F(BallGame, AHeldBallFollowsTheFingerAndAThrowPushesUpAndAlongTheView) {
  const Vec2 start = BallOnScreen();
  LogCapture log;
  Touch(start, TouchPhase::Began);
  EXPECT_TRUE(log.Contains("----------------raycastHit.transform----------------Ball"));
  const Vec3 before = ball->GetTransform().Position();
  Touch(start + Vec2(0, 200), TouchPhase::Moved);
  const Vec3 after = ball->GetTransform().Position();
  EXPECT_GT(after.y, before.y);  // towards the finger, by a part of the way (7 × 1/30)
  // Depth 3 is the ball's distance from the camera. About 0.23 of the way is expected, well under
  // the half allowed here.
  EXPECT_LT(after.y - before.y,
            0.5f * (camera->ScreenToWorldPoint(Vec3(start + Vec2(0, 200), 3)).y - before.y));
  // A flick to the right of where it began steers right by a signed square of the offset.
  Touch(start + Vec2(256, 300), TouchPhase::Ended);
  EXPECT_TRUE(log.Contains("----------isInputEnded---------"));
  EXPECT_TRUE(log.Contains("---------Throw----------"));
  const float w = 1280, h = 720;
  // The x part holds the strength from the upward travel, 100 × 300 / 720 ≈ 41.67, and the y part
  // the sideways steering, 8 × 0.2² = 0.32.
  EXPECT_NEAR(thrower->inputPositionDifference.x, 100 * 300 / h, 1e-3f);
  EXPECT_NEAR(thrower->inputPositionDifference.y, 8 * (256 / w) * (256 / w), 1e-4f);
  Frames(1);
  // One physics step of the force v × speed × (view + up): along the level view as much as up
  // (less what gravity took since), and a little to the right.
  const Vec3 v = body->Velocity();
  // The forward speed is 41.67 × 5 × 0.02 ≈ 4.17, and the sideways speed 0.32 of that, about 1.33.
  EXPECT_NEAR(v.z, 100 * 300 / h * 5 * 0.02f, 1e-3f);
  EXPECT_GT(v.y, v.z - 0.5f);
  EXPECT_LT(v.y, v.z);
  EXPECT_NEAR(v.x, v.z * 8 * (256 / w) * (256 / w), 1e-3f);
  // Touches while thrown are ignored until the reset, 5 s after the throw.
  Touch(BallOnScreen(), TouchPhase::Began);
  EXPECT_FALSE(thrower->isHolding);
  // Two frames have passed since the throw, so this ends 142 frames after it, with 8 left of the
  // 150 that make 5 s at 30 frames a second.
  Frames(140);
  EXPECT_TRUE(thrower->isThrown);
  // The cap of 20 ends the loop if the reset fails to come; frames then reads 21 and the check
  // below fails.
  int frames = 0;
  while (thrower->isThrown && frames++ < 20) Frames(1);
  EXPECT_EQ(frames, 8);  // 150 frames after the throw
  // The reset also stops the ball and turns it back to the identity rotation, so no motion is left
  // over for the next throw.
  EXPECT_EQ(body->Velocity(), Vec3(0));
  EXPECT_EQ(ball->GetTransform().Rotation(), Quat(1, 0, 0, 0));
}

TEST_F(BallGame, WithoutTheFullPathOnlyTheLastFrameCounts) {
  thrower->isFullPathThrow = false;
  const Vec2 start = BallOnScreen();
  Touch(start, TouchPhase::Began);
  Touch(start + Vec2(0, 200), TouchPhase::Moved);
  Touch(start + Vec2(0, 230), TouchPhase::Ended);
  EXPECT_TRUE(thrower->isThrown);
  // Just the 30 pixels from 200 to 230 count, giving about 4.17; the full 230 would give about
  // 31.9.
  EXPECT_NEAR(thrower->inputPositionDifference.x, 100 * 30 / 720.0f, 1e-3f);
}

TEST_F(BallGame, OutcomesFollowTheBallThroughRingNetZonesAndFloor) {
  // The ring and net triggers are untagged, so their names are what sets them apart, while the
  // wall carries the dead zone's tag.
  Collider& ringZone = Zone("RingTrigger");
  Collider& net = Zone("NetTrigger");
  Collider& dead = Zone("Wall", "deadZone");
  const Collision rim = Hit("ring");
  const Collision floor = Hit("floor");
  enum Step { Ring, Net, NetOut, Dead, Rim, Floor };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int fails;
    std::vector<bool> goals;
  };
  // No frame runs between the steps of a case, so the last two rows show that the first outcome of
  // a throw stands: a dead zone after a goal adds no fail, and a goal after two bounces isn't
  // reported.
  const Case cases[] = {
      {"through the ring and out of the net", {Ring, Net, NetOut}, 0, {true}},
      {"touching the ring on the way", {Rim, Ring, Net, NetOut}, 0, {false}},
      {"into the net from below", {Net}, 1, {}},
      {"a dead zone", {Dead}, 1, {}},
      {"one floor bounce", {Floor}, 0, {}},
      {"two floor bounces", {Floor, Floor}, 1, {}},
      {"a goal, then a dead zone in the same throw", {Ring, Net, NetOut, Dead}, 0, {true}},
      {"a fail, then a goal in the same throw", {Floor, Floor, Ring, Net, NetOut}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failCount = 0;
    goalsSeen.clear();
    // Opens the throw. ResetBall closes it at the end of the round, so a touched rim or a floor
    // bounce doesn't carry over into the next case.
    ball->SetThrown();
    for (Step s : c.steps) {
      switch (s) {
        case Ring:
          ball->OnTriggerEnter(ringZone);
          break;
        case Net:
          ball->OnTriggerEnter(net);
          break;
        case NetOut:
          ball->OnTriggerExit(net);
          break;
        case Dead:
          ball->OnTriggerEnter(dead);
          break;
        case Rim:
          ball->OnCollisionEnter(rim);
          break;
        case Floor:
          ball->OnCollisionEnter(floor);
          break;
      }
    }
    EXPECT_EQ(failCount, c.fails);
    EXPECT_EQ(goalsSeen, c.goals);
    ball->ResetBall();
  }
}

TEST_F(BallGame, TheNetSlowsTheBallAndLetsGoOfItOnTheWayOut) {
  Collider& ringZone = Zone("RingTrigger");
  Collider& net = Zone("NetTrigger");
  ball->SetThrown();
  body->SetVelocity(Vec3(0, -6, 0));
  // The ring has to come first, because entering the net without it counts as a fail. At a fall
  // speed of 6 the expected drag is 3.
  ball->OnTriggerEnter(ringZone);
  ball->OnTriggerEnter(net);
  EXPECT_NEAR(body->drag, 3.0f, 1e-3f);
  ball->OnTriggerExit(net);
  EXPECT_EQ(body->drag, 0.0f);
}

TEST_F(BallGame, BetweenThrowsNothingCountsAndAnOutcomeClearsTheNextFrame) {
  Collider& ringZone = Zone("RingTrigger");
  Collider& net = Zone("NetTrigger");
  Collider& dead = Zone("Wall", "deadZone");
  const Collision floor = Hit("floor");
  const Collision rim = Hit("ring");
  // A goal; its bounces afterwards are no fail.
  ball->SetThrown();
  ball->OnTriggerEnter(ringZone);
  ball->OnTriggerEnter(net);
  ball->OnTriggerExit(net);
  EXPECT_TRUE(ball->goaled);
  // The goal's flag lasts until this frame, which also ends the throw.
  Frames(1);
  EXPECT_FALSE(ball->goaled);
  EXPECT_FALSE(ball->thrown);
  EXPECT_TRUE(ball->clear);
  // During a throw each of these would matter: two bounces, the net without the ring or the dead
  // zone would fail it, and the rim would spoil a clean goal.
  ball->OnCollisionEnter(floor);
  ball->OnCollisionEnter(floor);
  ball->OnCollisionEnter(rim);
  ball->OnTriggerEnter(net);
  ball->OnTriggerEnter(dead);
  EXPECT_EQ(failCount, 0);
  EXPECT_FALSE(ball->floored);
  EXPECT_TRUE(ball->clear);
  // The next throw starts with no floor contact: one bounce leaves it alive.
  ball->SetThrown();
  ball->OnCollisionEnter(floor);
  EXPECT_EQ(failCount, 0);
  ball->OnCollisionEnter(floor);
  EXPECT_EQ(failCount, 1);
}

TEST_F(BallGame, ASlowBallFarBelowTheRingOrOneAtRestFails) {
  Collider& play = Zone("PlayZone");
  ball->SetThrown();
  // With the ball at y 1, ring heights of 2.9 and 3.1 put it 1.9 and 2.1 below, on either side of
  // the distance limit. Fall speeds of 3.5 and 2.5 do the same for the speed limit.
  body->SetVelocity(Vec3(0, 2.5f, 0));
  ringObject->GetTransform().SetPosition(Vec3(0, 2.9f, 4));  // 1.9 below: still hoping
  ball->OnTriggerStay(play);
  EXPECT_EQ(failCount, 0);
  ringObject->GetTransform().SetPosition(Vec3(0, 3.1f, 4));
  body->SetVelocity(Vec3(0, -3.5f, 0));  // falling fast: not yet
  ball->OnTriggerStay(play);
  EXPECT_EQ(failCount, 0);
  body->SetVelocity(Vec3(0, -2.5f, 0));
  ball->OnTriggerStay(play);
  EXPECT_EQ(failCount, 1);
  // Clears the reported fail, so the second throw can report its own.
  Frames(1);
  // At rest after a throw.
  ball->SetThrown();
  // The count isn't reset, so the expected 2 is the earlier fail plus the one raised for the
  // sleeping body in the next frame.
  body->Sleep();
  Frames(1);
  EXPECT_EQ(failCount, 2);
}

TEST_F(BallGame, AThrowWhooshesWithOneOfItsClipsAndGoesOnWithoutAny) {
  auto& audio = engine.GetService<AudioSystem>();
  // The throw event is still raised when there is nothing to play.
  ball->SetThrown();  // no clips: silent
  EXPECT_EQ(thrownCount, 1);
  EXPECT_TRUE(source->OneShotClips().empty());
  ball->ResetBall();
  ball->whoosh = {nullptr};  // a missing clip
  ball->SetThrown();
  EXPECT_TRUE(source->OneShotClips().empty());
  ball->ResetBall();
  ball->whoosh = {audio.LoadClip("Audio/Whoosh"), audio.LoadClip("Audio/Whoosh")};
  ball->SetThrown();
  // One sound is expected although two clips are listed. The assertion ends the test before an
  // empty list could be indexed.
  ASSERT_EQ(source->OneShotClips().size(), 1u);
  EXPECT_EQ(source->OneShotClips()[0], ball->whoosh[0]);
}

}  // namespace
}  // namespace pt::test
