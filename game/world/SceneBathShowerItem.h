#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

// A shower on a trigger volume: runs while the dog stands under it and sends the object's quest
// entry 0 on every entry.
class SceneBathShowerItem : public pt::Component {
 public:
  pt::Handle<pt::GameObject> showerParticle;  // the shower water

  static void Reflect(pt::TypeBuilder<SceneBathShowerItem>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;
};
