#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/world/SceneWildAnimalAction.h"

// A trigger volume that steers an animal: something on a layer of `tiggerLayer` coming in sets
// `sensorState` with it as the target (with `enter`); leaving sets `Nono` (with `exit`).
class TriggerSensor : public pt::Component {
 public:
  pt::Handle<SceneWildAnimalAction> wildAniaml;
  pt::LayerMask tiggerLayer;
  SceneWildAnimalAction::State sensorState = SceneWildAnimalAction::State::Nono;
  bool enter = false;
  bool exit = false;

  static void Reflect(pt::TypeBuilder<TriggerSensor>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;
};
