#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/SceneWildAnimalAction.h"

// On a rendered part of an animal: out of every camera's view the animal's state machine stops
// (its agent still walks its last path) and a dead animal is removed; back in view it runs on.
class DisableWildActionScript : public pt::Component {
 public:
  pt::Handle<SceneWildAnimalAction> itemScript;  // on this object or the nearest parent

  static void Reflect(pt::TypeBuilder<DisableWildActionScript>& t);

  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};
