#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

// A portal on a trigger volume: the dog stepping in gets a burst of `particleObj` at its feet,
// the quests are saved and the loading screen takes it to "Scene6"; the scene left is
// remembered as the previous one.
class ScenePortalItem : public pt::Component {
 public:
  static constexpr const char* kDestination = "Scene6";

  pt::Handle<pt::ParticleSystem> particleObj;  // optional

  static void Reflect(pt::TypeBuilder<ScenePortalItem>& t);

  void OnTriggerEnter(pt::Collider& other) override;

 private:
  bool leaving_ = false;  // the dog's other colliders entering too start no second load
};
