#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/Pivots.h"

// Tilts the dog so its body follows the ground: rays straight down from the hip and chest
// markers give the ground line under the body, whose normal becomes the dog's target up. The
// correction is blended in each frame and applied with the animator's root-motion rotation;
// in the air, or on ground too steep for the chest, the dog rights itself or keeps its tilt.
// The heading is the movement controller's business; only the up axis is changed here.
class AnimalRotationToTerrain : public pt::Component {
 public:
  pt::LayerMask GroundLayer{1};
  float AlingToGround = 30.0f;  // blend per frame = frame time × this × 0.5
  float maxAngleSlope = 45.0f;  // steepest ground the chest accepts, degrees from up
  float height = 1.0f;          // fallback ray origin above the dog without markers
  int PivotsRayInterval = 1;    // cast on every n-th frame (every frame while jumping)

  pt::Handle<Pivots> pivot_Hip, pivot_Chest;
  pt::RaycastHit hit_Hip, hit_Chest;
  bool hitHip = false, hitChest = false;  // whether the records hold a hit
  bool backray = false, frontray = false;
  float scaleFactor = 1.0f;
  pt::Vec3 T_Up{0, 1, 0};
  pt::Vec3 UpVector{0, 1, 0};
  pt::Quat DeltaRotation{1, 0, 0, 0};
  float slope = 0.0f;
  int FrameCounter = 0;
  pt::Handle<AnimalAnimator> animalAnim;

  static void Reflect(pt::TypeBuilder<AnimalRotationToTerrain>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnAnimatorMove() override;

  virtual void UpdateSettings();
  virtual void SetPivots();
  virtual void FixRotation(float time);
  virtual void AlignRotation(bool align, float time, float smoothness);
  virtual void StillConstraints(bool /*active*/) {}

  float Slope();
  pt::Vec3 SurfaceNormal() const;
  pt::Vec3 Main_Pivot_Point() const;
  float Pivot_Multiplier() const;

  // Degrees between two vectors of any length; 0 when either has no length.
  static float Angle(const pt::Vec3& a, const pt::Vec3& b);
  // The unit vector, or zero when the length is not above 1e-5.
  static pt::Vec3 Normalize(const pt::Vec3& v);

 private:
  void CastRays();
};
