#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation helpers in the engine's convention: x right, y up, z forward; a positive turn about
// +y takes +z towards +x. Euler angles are degrees applied z, then x, then y.
namespace math {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
  return Euler(Vec3(x, y, z));
}
// Each component in [0, 360).
Vec3 ToEuler(const Quat& rotation);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) points along `forward`, with `up` as close to its up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees between two directions, 0..180.
float Angle(const Vec3& a, const Vec3& b);
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Critically damped spring towards `target` (the closed form of Game Programming Gems 4,
// 1.10): `velocity` is the caller's, kept from step to step of one glide; `smoothTime` is
// about the time to reach the target; the speed is limited to `maxSpeed`; it never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float SmoothStep(float from, float to, float t);
// Shortest signed difference a→b of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float Repeat(float t, float length);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
// Length-safe normalisation: the zero vector stays zero.
Vec3 Normalized(const Vec3& v);
// Component-wise near-equality with the tolerance game engines use for vectors.
bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance = 1e-5f);

}  // namespace math
}  // namespace pt
