#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace pt {
struct Collision;
}

// A parked car the dog can ram. Every hit makes an impact effect and a crash sound; with a
// health budget (`UseHp`) each hit takes impact speed × mass, a car at 30 or less shows smoke
// and its dented model, and one at 0 breaks; without one the first hit breaks it. Breaking
// swaps in the wreck, sets off the blast and pays 5 coins and 50 experience. The damaged and
// wrecked models and the effects are built hidden when the scene starts, so that a hit creates
// nothing but the blast.
//
// The intact model is every mesh renderer on the car's object and below its child "Intact"
// (cars built from primitives have many).
class CarBreakable : public pt::Component {
 public:
  static constexpr float kDamagedAt = 30.0f;
  static constexpr int kRewardCoins = 5;
  static constexpr int kRewardExp = 50;
  static constexpr const char* kRewardTips = "Destroy Car";
  static constexpr const char* kIntact = "Intact";

  bool UseHp = false;
  float MaxHp = 100.0f;
  // Effects by position: the first is the damaged car's smoke, the second to last the impact
  // of every hit, the last the wreck's.
  std::vector<std::string> CollisionTemplates;
  std::string ExplosiveEffectsTemplates;  // the blast (optional)
  pt::Handle<pt::Transform> VehicleSmokeTrans;
  std::vector<pt::AudioClipPtr> CollisionSounds;
  std::vector<pt::AudioClipPtr> BreakingSounds;
  std::vector<std::string> BrokenTemplates;  // the first the damaged model, the last the wreck
  bool ApplyExplosionForce = false;
  float ExplosionForce = 0.0f;
  float ExplosionRadius = 0.0f;

  float currentHp = 0.0f;
  bool broken = false;
  bool damageEffect = false;
  pt::Handle<pt::AudioSource> CollisionAudio;
  pt::Handle<pt::AudioSource> BreakAudio;
  pt::Handle<pt::Transform> PrespawnedDamage;
  pt::Handle<pt::Transform> PrespawnedBroken;
  std::vector<pt::Handle<pt::Transform>> PrespawnedCollisionObjects;

  static void Reflect(pt::TypeBuilder<CarBreakable>& t);

  void Start() override;

  // A hit, with the dog's own collision record (its object and body are this car).
  void Damage(const pt::Collision& collision);

 private:
  void ShowDamaged(const pt::Collision& collision);
  void Break(const pt::Collision& collision);
  void HideIntact();
  void Pay();
  pt::AudioSource* MakeSource();
  pt::Transform* Prespawn(const std::string& path, const char* name);
  pt::Vec3 HitPoint(const pt::Collision& collision) const;
  std::vector<pt::Handle<pt::MeshRenderer>> intact_;  // found at start
};
