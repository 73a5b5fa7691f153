/*
 * Runs effects through frames of 1/30 s and checks counts, ages and looks against worked-out
 * times. A particle has age 0 in the frame that emits it and ages from the next, so a burst from
 * the first frame is n - 1 steps old after n frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

struct Particles : ::testing::Test {
  Engine engine{test::HeadlessConfig()};
  GameObject* object = engine.CreateObject("Effect");
  ParticleSystem* Add(bool play) {
    auto* p = object->AddComponent<ParticleSystem>();  // plays on being enabled
    if (!play) {
      // Adding the component has already started it, so clearing playOnAwake alone would come too
      // late.
      p->StopAndClear();
      p->playOnAwake = false;
    }
    return p;
  }
};

TEST_F(Particles, BurstLivesItsLifetimeThenStops) {
  ParticleSystem* ps = Add(false);
  ps->burstCount = 20;
  ps->emissionRate = 0;
  ps->looping = false;
  ps->duration = 0.45f;
  ps->startLifetime = 1.0f;
  ps->startColor = Vec4(1, 0.8f, 0.2f, 1);
  ps->endColor = Vec4(1, 0.8f, 0.2f, 0);
  ps->startSize = 0.2f;
  ps->endSize = 0.6f;
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  engine.RunFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 20);
  engine.RunFrames(14);  // 0.5 s: emission has ended, particles are half way through their life
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 20);
  const auto& p = ps->Particles().front();
  EXPECT_NEAR(p.age, 14 / 30.0f, 1e-4f);
  EXPECT_NEAR(ps->ColorOf(p).a, 1 - p.age, 1e-4f);
  EXPECT_NEAR(ps->SizeOf(p), 0.2f + 0.4f * p.age, 1e-4f);
  EXPECT_GT(glm::length(ps->WorldPosition(p)), 0.5f);  // they moved away
  EXPECT_TRUE(ps->IsAlive());
  // 32 frames in all: the particles reach 31 / 30 s, past their 1 s lifetime.
  engine.RunFrames(17);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, ContinuousEmissionReachesRateTimesLifetime) {
  ParticleSystem* ps = Add(true);  // plays when enabled
  ps->emissionRate = 30;
  ps->startLifetime = 2;
  ps->looping = true;
  ps->duration = 1;
  engine.RunFrames(1);
  EXPECT_TRUE(ps->IsPlaying());
  engine.RunFrames(119);  // 4 s
  // Births balance deaths once the first particles die at 2 s: 30 per second * 2 s = 60.
  EXPECT_NEAR(ps->ParticleCount(), 60, 2);
  ps->maxParticles = 10;
  ps->Clear();
  // One second would emit 30, and none dies within it, so only the cap holds the count at 10.
  engine.RunFrames(30);
  EXPECT_EQ(ps->ParticleCount(), 10);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  // 61 frames are 2.03 s, so even the last particle emitted outlives its 2 s.
  engine.RunFrames(61);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, ReactivatingRestartsAndPausedTimeFreezes) {
  ParticleSystem* ps = Add(true);
  ps->emissionRate = 0;
  ps->burstCount = 5;
  ps->looping = false;
  engine.RunFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 5);
  object->SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  object->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 5);
  engine.GetTime().SetTimeScale(0);
  engine.RunFrames(100);
  EXPECT_EQ(ps->ParticleCount(), 5);
}

}  // namespace
}  // namespace pt
