#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

// A lawn sprinkler on a trigger volume: it trickles until the dog first runs through it, then
// throws its full spray for the rest of the scene and sends the object's quest entry 0 once.
class SprinklersControl : public pt::Component {
 public:
  pt::Handle<pt::GameObject> ParticleSmall;  // the idle trickle
  pt::Handle<pt::GameObject> ParticleBig;    // the full spray

  static void Reflect(pt::TypeBuilder<SprinklersControl>& t);

  void OnTriggerEnter(pt::Collider& other) override;
};
