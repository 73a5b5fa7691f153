/*
 * Rotation, vector and easing helpers over glm types, with angles taken and returned in degrees.
 * Normalized turns a near-zero direction into an exact zero vector, which the functions building a
 * rotation from directions or an axis test for and answer with the identity. Blends limit their
 * factor through Clamp01. No state is kept between calls; SmoothDamp's velocity lives with the
 * caller.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace pt::math {

Quat Euler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  // The rightmost factor acts first. ToEuler takes this same product apart, so both must change
  // together.
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -90 becomes 270 here.
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 after the addition.
  if (r >= 360.0f) r -= 360.0f;
  // Values that round to 360 read back as 0.
  if (std::fabs(r - 360.0f) < 1e-4f) r = 0.0f;
  return r + 0.0f;  // -0 reads as 0
}
}  // namespace

Vec3 ToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its elements.
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sinX = -m[2][1];
  // Rounding can push the element just past 1, where asin gives NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.99999f) {
    // Both elements carry the factor cos x, which cancels in atan2. Since asin stays within
    // -90..90, Euler(100, 0, 0) reads back as the equal rotation (80, 180, 180).
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    // At x = 90 only y minus z can be recovered: (90, 30, 10) reads back as (90, 20, 0).
    z = 0.0f;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (n == Vec3(0)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  // The order matters: +y cross +z gives +x, the right axis.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along up: pick any right axis.
    r = glm::cross(Vec3(1, 0, 0), f);
    // Forward itself lies along x here, so z cannot be parallel to it.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  // Recomputed at right angles to both, so `up` need not be perpendicular to `forward` or of unit
  // length.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (a == Vec3(0) || b == Vec3(0)) return Quat(1, 0, 0, 0);
  float d = glm::dot(a, b);
  if (d > 0.999999f) return Quat(1, 0, 0, 0);
  if (d < -0.999999f) {
    // Opposite directions have no unique turning axis; one perpendicular to `a` serves for the
    // half turn.
    Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  Vec3 c = glm::cross(a, b);
  // 1 + cos and the cross product are in the ratio of the half angle's cosine and sine, so
  // normalising gives the rotation without trigonometry.
  Quat q(1 + d, c.x, c.y, c.z);
  return glm::normalize(q);
}

float Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // Angles under about 0.16 degrees read as 0, and RotateTowards then returns its target at once.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // Flipping the sign keeps the rotation but blends along the shorter arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1 - t) + bb * t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (deltaTime <= 0) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x: smoothTime 0.2 and deltaTime 0.02 give x = 0.2 and decay 0.819.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float length = glm::length(change);
  // Limiting the gap limits the speed: maxSpeed 10 with smoothTime 0.3 pulls as if at most 3 units
  // remained.
  if (length > maxChange) change *= maxChange / length;
  Vec3 goal = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  // With the decay example above, a start at rest from 0 towards 1 lands near 0.017 with velocity
  // 1.64.
  Vec3 result = goal + (change + temp) * decay;
  // Passing the target would mean a spring that overshoots: stop on it instead.
  if (glm::dot(target - current, result - target) > 0) {
    result = target;
    velocity = Vec3(0);
  }
  return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  Vec3 v(velocity, 0, 0);
  float result =
      SmoothDamp(Vec3(current, 0, 0), Vec3(target, 0, 0), v, smoothTime, maxSpeed, deltaTime).x;
  velocity = v.x;
  return result;
}

float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
  // Also works for a falling range: a = 10, b = 0, v = 2.5 gives 0.75.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Repeat(float t, float length) {
  // floor rather than truncation brings negatives into range: -30 with length 360 gives 330.
  // `length` must not be zero.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.0f);
  // From 10 to 350 the repeat gives 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-15f) return v;
  // Dividing by the squared length lets `normal` have any length.
  return v - normal * (glm::dot(v, normal) / sq);
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance) {
  // The tolerance bounds the distance, not each component: with 0.1, (0.08, 0.08, 0) is not near
  // zero.
  return glm::length(a - b) <= tolerance;
}

}  // namespace pt::math
