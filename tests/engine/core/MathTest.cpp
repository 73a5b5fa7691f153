#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"

namespace {

using pt::Vec3;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// A glide of 0.02 s steps: gets close in about its smoothing time, never passes the target,
// and the velocity carried between steps keeps it smooth.
TEST(SmoothDamp, GlidesTowardsTheTargetWithoutPassingIt) {
  for (float smoothTime : {0.1f, 0.5f, 1.0f}) {
    Vec3 at(0), velocity(0), target(2, 1, 0);
    float last = glm::distance(at, target);
    int steps = 0;
    for (; steps < 1000 && glm::distance(at, target) > 0.01f; ++steps) {
      at = pt::math::SmoothDamp(at, target, velocity, smoothTime, kNoLimit, 0.02f);
      float d = glm::distance(at, target);
      EXPECT_LE(d, last + 1e-6f);
      EXPECT_LE(at.x, target.x);
      last = d;
    }
    float seconds = steps * 0.02f;
    EXPECT_GT(seconds, smoothTime * 1.5f) << smoothTime;
    EXPECT_LT(seconds, smoothTime * 6.0f) << smoothTime;
  }
}

TEST(SmoothDamp, KeepsTheVelocityAndHonoursTheSpeedLimit) {
  Vec3 velocity(0);
  Vec3 first = pt::math::SmoothDamp(Vec3(0), Vec3(10, 0, 0), velocity, 1.0f, kNoLimit, 0.02f);
  EXPECT_GT(velocity.x, 0);
  Vec3 fresh(0);
  // The same step again, once with the speed it had gathered and once from rest.
  Vec3 carried = pt::math::SmoothDamp(first, Vec3(10, 0, 0), velocity, 1.0f, kNoLimit, 0.02f);
  Vec3 rest = pt::math::SmoothDamp(first, Vec3(10, 0, 0), fresh, 1.0f, kNoLimit, 0.02f);
  EXPECT_GT(carried.x - first.x, rest.x - first.x);
  Vec3 slow(0);
  Vec3 limited(0);
  for (int i = 0; i < 50; ++i)
    limited = pt::math::SmoothDamp(limited, Vec3(100, 0, 0), slow, 0.1f, 2.0f, 0.02f);
  EXPECT_LE(limited.x, 2.0f + 1e-3f);  // one second at 2 units a second at most
  // A zero step changes nothing.
  Vec3 still(0);
  EXPECT_EQ(pt::math::SmoothDamp(Vec3(1), Vec3(5), still, 1, kNoLimit, 0), Vec3(1));
  float v = 0;
  EXPECT_GT(pt::math::SmoothDamp(0.0f, 1.0f, v, 0.5f, kNoLimit, 0.02f), 0.0f);
}

}  // namespace
