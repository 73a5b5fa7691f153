#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"
#include "game/world/SceneWildAnimalAction.h"

// A zone that pays when a fleeing animal is driven into it. While the named animal evades,
// anything that passes the layer mask counts; without a named animal the zone only sends its
// quest message. A zone sends its message once; without a quest message sender it pays on
// every counted entry.
class QuestSend : public pt::Component {
 public:
  pt::Handle<SceneWildAnimalAction> wildAniaml;  // optional
  pt::LayerMask tiggerLayer;
  bool isSended = false;
  int value = 1;   // coins
  int score = 10;  // experience

  static constexpr float kBurstHeight = 0.3f;

  static void Reflect(pt::TypeBuilder<QuestSend>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

 private:
  void SendOnce();
};
