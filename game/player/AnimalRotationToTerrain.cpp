/*
 * Turns the dog's up axis towards the ground in two steps. Update casts the rays and blends a
 * correction into DeltaRotation; OnAnimatorMove applies it to the transform and resets it. The ray
 * results stay in the hit records between casts, so frames that skip the cast still work with the
 * last ground found.
 */
#include "game/player/AnimalRotationToTerrain.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

PT_REGISTER_COMPONENT(AnimalRotationToTerrain);

void AnimalRotationToTerrain::Reflect(pt::TypeBuilder<AnimalRotationToTerrain>& t) {
  using C = AnimalRotationToTerrain;
  t.Field("GroundLayer", &C::GroundLayer)
      .Field("AlingToGround", &C::AlingToGround)
      .Field("maxAngleSlope", &C::maxAngleSlope)
      .Field("height", &C::height)
      .Field("PivotsRayInterval", &C::PivotsRayInterval)
      .Field("backray", &C::backray)
      .Field("frontray", &C::frontray)
      .Field("slope", &C::slope);
}

float AnimalRotationToTerrain::Angle(const pt::Vec3& a, const pt::Vec3& b) {
  // The dot product over the product of the lengths is the cosine: (1, 1, 0) against (0, 1, 0)
  // gives 0.71, so 45 degrees. The clamp matters because rounding just past 1 would make acos
  // return NaN.
  const double denominator = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
  if (denominator < 1e-15) return 0.0f;
  const double c = std::clamp(double(glm::dot(a, b)) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(c)) * 57.29578f;
}

pt::Vec3 AnimalRotationToTerrain::Normalize(const pt::Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : pt::Vec3(0);
}

void AnimalRotationToTerrain::Awake() {
  animalAnim = GetComponent<AnimalAnimator>();
  // The inspector ranges.
  maxAngleSlope = std::clamp(maxAngleSlope, 0.0f, 90.0f);
}

void AnimalRotationToTerrain::Start() {
  scaleFactor = GetTransform().LocalScale().y;
  SetPivots();
  // With a random start, several dogs with the same interval need not cast on the same frame.
  FrameCounter = GetEngine().GetRandom().Range(0, 10000);
}

void AnimalRotationToTerrain::SetPivots() {
  pivot_Hip.Reset();
  pivot_Chest.Reset();
  for (Pivots* p : GetGameObject().GetComponentsInChildren<Pivots>(true)) {
    std::string name = p->GetGameObject().Name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The first match wins for each marker, and names are compared in upper case, so "Pivot_hip"
    // counts.
    if (!pivot_Hip && name.find("HIP") != std::string::npos) pivot_Hip = p;
    if (!pivot_Chest && name.find("CHEST") != std::string::npos) pivot_Chest = p;
  }
}

void AnimalRotationToTerrain::UpdateSettings() {
  T_Up = GetTransform().Up();
  // Kept in 0..99; as 0 passes the test in CastRays for every interval, a cast comes at least once
  // in 100 updates.
  FrameCounter = (FrameCounter + 1) % 100;
}

void AnimalRotationToTerrain::Update() {
  // T_Up has to be fresh first: the rays run along -T_Up and AlignRotation turns away from it.
  UpdateSettings();
  CastRays();
  FixRotation(GetEngine().GetTime().DeltaTime());
}

pt::Vec3 AnimalRotationToTerrain::Main_Pivot_Point() const {
  if (pivot_Chest) return pivot_Chest->GetPivot();
  if (pivot_Hip) return pivot_Hip->GetPivot();
  return GetTransform().Position() + pt::Vec3(0, height, 0);
}

float AnimalRotationToTerrain::Pivot_Multiplier() const {
  // Ray length: the marker's multiplier (1 without markers) times the local y scale, so 2 at half
  // scale casts 1 unit.
  const float m = pivot_Chest ? pivot_Chest->multiplier : pivot_Hip ? pivot_Hip->multiplier : 1;
  return m * scaleFactor;
}

void AnimalRotationToTerrain::CastRays() {
  const bool jumping = animalAnim && animalAnim->jump;
  // An interval below 1 would divide by zero: it means every frame.
  const int interval = std::max(PivotsRayInterval, 1);
  if (!jumping && FrameCounter % interval != 0) return;

  UpVector = -pt::Physics::Gravity();
  scaleFactor = GetTransform().LocalScale().y;
  backray = frontray = false;
  hit_Hip = hit_Chest = pt::RaycastHit{};
  hitHip = hitChest = false;

  if (pivot_Hip) {
    hitHip = pt::Physics::Raycast(pivot_Hip->GetPivot(), -T_Up, &hit_Hip,
                                  scaleFactor * pivot_Hip->multiplier, GroundLayer);
    backray = hitHip;
  }
  hitChest =
      pt::Physics::Raycast(Main_Pivot_Point(), -T_Up, &hit_Chest, Pivot_Multiplier(), GroundLayer);
  // Only the chest has a steepness limit. On steeper ground hitChest stays true, so SurfaceNormal
  // still uses the point, while frontray stays false.
  if (hitChest && Angle(hit_Chest.normal, pt::Vec3(0, 1, 0)) < maxAngleSlope) frontray = true;

  // With one marker missing, its flag copies the other, so the test of both flags in FixRotation
  // rests on the ray that exists.
  if (!pivot_Hip) backray = frontray;
  if (!pivot_Chest) frontray = backray;
  // The records outlive this frame; their colliders may not.
  hit_Hip.collider = hit_Chest.collider = nullptr;
}

pt::Vec3 AnimalRotationToTerrain::SurfaceNormal() const {
  if (!pivot_Hip || !hitHip) return pt::Vec3(0, 1, 0);
  if (!pivot_Chest || !hitChest) return hit_Hip.normal;
  // d runs along the ground from hip to chest and s points sideways; their cross product is square
  // to the ground line and has no sideways roll. With up (0, 1, 0) and d (0, 0.6, 0.8), s is (1,
  // 0, 0) and the normal (0, 0.8, -0.6).
  const pt::Vec3 d = Normalize(hit_Chest.point - hit_Hip.point);
  const pt::Vec3 s = Normalize(glm::cross(UpVector, d));
  return Normalize(glm::cross(d, s));
}

float AnimalRotationToTerrain::Slope() {
  // Without both markers, or with no slope unit, there is no slope to speak of.
  if (!pivot_Hip || !pivot_Chest || maxAngleSlope <= 0) {
    slope = 0;
    return slope;
  }
  const float magnitude = Angle(SurfaceNormal(), UpVector) / maxAngleSlope;
  // Positive with the chest marker above the hip, otherwise negative, in units of maxAngleSlope:
  // 30 degrees uphill with a limit of 45 gives 0.67.
  slope = pivot_Chest->Y() > pivot_Hip->Y() ? magnitude : -magnitude;
  return slope;
}

// Aligns while both flags are set and the descent is within the limit (-1). Failing that, a
// negative slope turns the dog upright, and a slope of 0 or more leaves its tilt alone.
void AnimalRotationToTerrain::FixRotation(float time) {
  if (Slope() >= -1 && backray && frontray)
    AlignRotation(true, time, AlingToGround);
  else if (Slope() < 0)
    AlignRotation(false, time, AlingToGround);
}

void AnimalRotationToTerrain::AlignRotation(bool align, float time, float smoothness) {
  const pt::Vec3 target = align ? SurfaceNormal() : UpVector;
  // Both rays on one point, or a hip-chest line straight up, give no normal to turn towards.
  if (glm::length(target) <= 1e-5f) return;
  const pt::Quat r = GetTransform().Rotation();
  const pt::Quat a = pt::math::FromToRotation(T_Up, Normalize(target)) * r;
  // The same turn expressed in the dog's own axes, because OnAnimatorMove multiplies it in on the
  // right.
  const pt::Quat local = glm::inverse(r) * a;
  // A 0.02 s frame with a smoothness of 30 gives 0.3 of the way; the clamp keeps a long frame from
  // overshooting.
  const float k = std::clamp(time * smoothness * 0.5f, 0.0f, 1.0f);
  // A pending correction (kept while the time scale is 0) is extended, never compounded
  // with itself.
  DeltaRotation = glm::normalize(DeltaRotation * pt::math::Slerp(pt::Quat(1, 0, 0, 0), local, k));
}

void AnimalRotationToTerrain::OnAnimatorMove() {
  if (GetEngine().GetTime().TimeScale() <= 0) return;
  pt::Transform& t = GetTransform();
  const pt::Animator* animator = GetComponent<pt::Animator>();
  const pt::Quat rootDelta = animator ? animator->DeltaRotation() : pt::Quat(1, 0, 0, 0);
  t.SetRotation(glm::normalize(t.Rotation() * rootDelta * DeltaRotation));
  // Cleared once applied, or the same correction would be added again on the next frame.
  DeltaRotation = pt::Quat(1, 0, 0, 0);
}
