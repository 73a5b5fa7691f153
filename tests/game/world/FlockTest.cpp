#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/Flock.h"
#include "game/world/GlobalFlock.h"
#include "game/world/PigeonGround.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec3;

class FlockTest : public ::testing::Test {
 protected:
  FlockTest() {
    pt::QuestMessages::Of(engine).Subscribe(nullptr, "Pigeons", "Scare",
                                            [this](const pt::QuestMessage&) { ++scares; });
  }
  // A home at (0, 4, 0) with a box of air of (3, 2, 3), its trigger reaching to the ground.
  GlobalFlock* Home(int birds, bool avoidance = true, bool withExtras = true) {
    pt::GameObject* o = engine.CreateObject("Pigeons");
    o->GetTransform().SetPosition(Vec3(0, 4, 0));
    auto* body = o->AddComponent<pt::Rigidbody>();
    body->isKinematic = true;
    auto* box = o->AddComponent<pt::BoxCollider>();
    box->isTrigger = true;
    box->center = Vec3(0, -0.25f, 0);
    box->size = Vec3(9, 7.5f, 9);
    if (withExtras) {
      auto* aud = o->AddComponent<pt::AudioSource>();
      aud->playOnAwake = false;
      aud->clip =
          pt::AudioClip::Create("wings", std::vector<float>(pt::AudioClip::kSampleRate, 0.1f));
      o->AddComponent<pt::QuestMessageSender>()->messages = {{"Pigeons", "Scare", {}}};
    }
    pt::GameObject* back = engine.CreateObject("Return");
    back->GetTransform().SetPosition(Vec3(6, 3, 6));
    auto* home = o->AddComponent<GlobalFlock>();
    home->birdTemplate = "Town/Pigeon";
    home->flightLimits = Vec3(3, 2, 3);
    home->numBirds = birds;
    home->playerAvoidance = avoidance;
    if (withExtras) home->returnPos = &back->GetTransform();
    return home;
  }
  // Far from the homes, so only the calls made by hand reach them.
  pt::BoxCollider* Visitor(const char* tag) {
    pt::GameObject* o = engine.CreateObject(tag);
    o->SetTag(tag);
    o->GetTransform().SetPosition(Vec3(500, 0, 0));
    return o->AddComponent<pt::BoxCollider>();
  }
  static bool Flying(pt::GameObject& bird) {
    return bird.GetComponent<Flock>()->IsEnabled() &&
           bird.GetComponent<pt::Animator>()->GetBool("Fly");
  }
  int CountFlying(GlobalFlock& home) {
    int n = 0;
    for (auto& b : home.allBirds) n += Flying(*b);
    return n;
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
  int scares = 0;
};

TEST_F(FlockTest, SpawnsItsBirdsInsideTheBoxUnderTheHome) {
  GlobalFlock* home = Home(38);
  engine.Frame();
  ASSERT_EQ(home->allBirds.size(), 38u);
  EXPECT_EQ(home->myFlock.Get(), home);
  EXPECT_EQ(home->goalPos, Vec3(6, 3, 6));
  for (auto& b : home->allBirds) {
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetTransform().Parent(), &home->GetTransform());
    // No ground here: the birds stay where they were put.
    const Vec3 off = glm::abs(b->GetTransform().Position() - Vec3(0, 4, 0));
    EXPECT_LE(off.x, 3.0f);
    EXPECT_LE(off.y, 2.0f);
    EXPECT_LE(off.z, 3.0f);
    EXPECT_FALSE(Flying(*b));
  }
}

TEST_F(FlockTest, TheDogSendsEveryBirdUpAndLeavingSendsTheGoalHome) {
  GlobalFlock* home = Home(5);
  engine.Frame();
  pt::BoxCollider* dog = Visitor("Player");
  home->OnTriggerEnter(*dog);
  EXPECT_EQ(CountFlying(*home), 5);
  EXPECT_TRUE(home->playerAlert);
  EXPECT_TRUE(home->takeoffAud->IsPlaying());
  EXPECT_EQ(scares, 1);

  home->goalPos = Vec3(1, 1, 1);
  // Something else leaving changes nothing; the dog leaving brings the goal back.
  home->OnTriggerExit(*Visitor("Untagged"));
  EXPECT_TRUE(home->playerAlert);
  home->OnTriggerExit(*dog);
  EXPECT_FALSE(home->playerAlert);
  EXPECT_EQ(home->goalPos, Vec3(6, 3, 6));
  EXPECT_EQ(CountFlying(*home), 5);  // still up: they land one by one as they come back in

  // A bird flying back in lands where it is.
  pt::GameObject& bird = *home->allBirds[2];
  home->OnTriggerEnter(*bird.GetComponent<pt::Collider>());
  EXPECT_FALSE(Flying(bird));
  EXPECT_FALSE(bird.GetComponent<pt::Animator>()->GetBool("Fly"));
  EXPECT_EQ(CountFlying(*home), 4);
}

TEST_F(FlockTest, WithoutAvoidanceTheDogChangesNothingAndTheGoalWanders) {
  GlobalFlock* home = Home(3, false);
  engine.Frame();
  home->OnTriggerEnter(*Visitor("Player"));
  EXPECT_EQ(CountFlying(*home), 0);
  EXPECT_FALSE(home->playerAlert);
  EXPECT_EQ(scares, 0);
  home->goalPos = Vec3(1, 1, 1);
  home->OnTriggerExit(*Visitor("Player"));
  EXPECT_EQ(home->goalPos, Vec3(1, 1, 1));

  // About once every 200 frames, always inside the box.
  int moves = 0;
  Vec3 last = home->goalPos;
  for (int i = 0; i < 4000; ++i) {
    engine.Frame();
    if (home->goalPos != last) {
      ++moves;
      last = home->goalPos;
      const Vec3 off = glm::abs(last - Vec3(0, 4, 0));
      EXPECT_TRUE(off.x <= 3 && off.y <= 2 && off.z <= 3);
    }
  }
  EXPECT_GE(moves, 10);
  EXPECT_LE(moves, 32);
}

TEST_F(FlockTest, NoBirdsStillSoundsAndSendsAndMissingPartsAreSkipped) {
  GlobalFlock* home = Home(0);
  engine.Frame();
  EXPECT_TRUE(home->allBirds.empty());
  home->OnTriggerEnter(*Visitor("Player"));
  EXPECT_TRUE(home->takeoffAud->IsPlaying());
  EXPECT_EQ(scares, 1);

  // No sound, no sender, no landing spot: the goal stays, the rest still happens.
  GlobalFlock* bare = Home(2, true, false);
  bare->goalPos = Vec3(0, 5, 1);
  engine.Frame();
  EXPECT_EQ(bare->goalPos, Vec3(0, 5, 1));
  bare->OnTriggerEnter(*Visitor("Player"));
  EXPECT_EQ(CountFlying(*bare), 2);
  bare->OnTriggerExit(*Visitor("Player"));
  EXPECT_EQ(bare->goalPos, Vec3(0, 5, 1));
  EXPECT_EQ(scares, 1);

  // A bird without a flock keeps still.
  pt::GameObject* stray = engine.Instantiate("Town/Pigeon", Vec3(100, 1, 0), pt::Quat(1, 0, 0, 0));
  stray->GetComponent<Flock>()->SetEnabled(true);
  engine.RunFrames(5);
  EXPECT_EQ(stray->GetTransform().Position(), Vec3(100, 1, 0));
}

TEST_F(FlockTest, ALoneBirdKeepsItsHeadingInsideTheBoxAndTurnsBackOutsideIt) {
  GlobalFlock* home = Home(1);
  engine.Frame();
  pt::GameObject& bird = *home->allBirds[0];
  bird.GetTransform().SetPosition(Vec3(0, 4, 0));
  bird.GetTransform().SetEulerAngles(Vec3(0, 30, 0));
  engine.Frame();  // the bird's own entry into the trigger comes first
  home->flightLimits = Vec3(100, 100, 100);
  home->OnTriggerEnter(*Visitor("Player"));
  home->goalPos = Vec3(50, 4, -50);
  const pt::Quat start = bird.GetTransform().Rotation();
  engine.RunFrames(120);
  EXPECT_LT(pt::math::Angle(bird.GetTransform().Rotation(), start), 1e-3f);
  Flock* f = bird.GetComponent<Flock>();
  EXPECT_FALSE(f->turning);
  EXPECT_GE(f->speed, f->minSpeed);
  EXPECT_LE(f->speed, f->maxSpeed);
  EXPECT_FLOAT_EQ(bird.GetComponent<pt::Animator>()->speed, f->speed);

  // Outside the box it turns towards the home, frame by frame.
  home->flightLimits = Vec3(1, 1, 1);
  bird.GetTransform().SetPosition(Vec3(20, 4, 0));
  bird.GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // flying away, east
  engine.RunFrames(60);
  EXPECT_TRUE(f->turning);
  EXPECT_LT(glm::dot(bird.GetTransform().Forward(), Vec3(1, 0, 0)), 0.0f);
}

TEST_F(FlockTest, BirdsCloserThanTwoAndAHalfPushApart) {
  // With the goal straight ahead of A and one neighbour B beside it, A steers towards
  // B + goal; the push away from B cancels B's pull exactly, so a pushed A keeps its heading.
  struct Case {
    float gap;
    bool pushed;
  };
  for (const Case& c : {Case{2.49f, true}, Case{2.5f, false}, Case{5.0f, false}}) {
    GlobalFlock* home = Home(2);
    engine.Frame();
    Flock* a = home->allBirds[0]->GetComponent<Flock>();
    Flock* b = home->allBirds[1]->GetComponent<Flock>();
    home->OnTriggerEnter(*Visitor("Player"));
    engine.Frame();  // the birds' first update
    a->GetTransform().SetPositionAndRotation(Vec3(0, 4, 0), pt::Quat(1, 0, 0, 0));
    b->GetTransform().SetPosition(Vec3(c.gap, 4, 0));
    b->speed = 3;
    home->goalPos = Vec3(0, 4, 10);
    a->ApplyRules(*home, 1.0f / 30);
    const float turned = pt::math::Angle(a->GetTransform().Rotation(), pt::Quat(1, 0, 0, 0));
    if (c.pushed)
      EXPECT_LT(turned, 1e-3f) << c.gap;
    else
      EXPECT_GT(turned, 0.5f) << c.gap;
    EXPECT_FLOAT_EQ(a->speed, 3.2f) << c.gap;  // (0.2 + 3) / 1
    engine.Destroy(&home->GetGameObject());
  }
}

TEST_F(FlockTest, LandedBirdsStandOnTheGroundAndComeBackToLand) {
  pt::GameObject* ground = engine.CreateObject("Ground");
  ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<pt::BoxCollider>()->size = Vec3(200, 1, 200);
  GlobalFlock* home = Home(38);
  engine.Frame();
  for (auto& b : home->allBirds) EXPECT_NEAR(b->GetTransform().Position().y, 0.0f, 0.01f);

  engine.Frame();
  pt::BoxCollider* dog = Visitor("Player");
  home->OnTriggerEnter(*dog);
  engine.RunFrames(300);
  int high = 0;
  for (auto& b : home->allBirds) high += b->GetTransform().Position().y > 1.0f;
  EXPECT_GT(high, 30);
  EXPECT_EQ(CountFlying(*home), 38);  // overshoots stay inside the trigger

  // Once the dog has gone, the birds head for the landing spot outside; each one that reaches
  // the edge of the box and turns back lands, and glides down to the ground.
  home->OnTriggerExit(*dog);
  int frames = 0;
  while (CountFlying(*home) > 0 && frames < 1800) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(CountFlying(*home), 0) << "after " << frames << " frames";
  engine.RunFrames(90);
  for (auto& b : home->allBirds) {
    EXPECT_TRUE(b->GetComponent<PigeonGround>()->Grounded());
    EXPECT_NEAR(b->GetTransform().Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(b->GetTransform().Up().y, 1.0f, 1e-3f);
  }
}

}  // namespace
