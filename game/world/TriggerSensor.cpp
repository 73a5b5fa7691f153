/*
 * Turns trigger callbacks into SetState calls on one animal, each needing its own flag, a live
 * animal handle and a matching layer.
 */
#include "game/world/TriggerSensor.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(TriggerSensor);

void TriggerSensor::Reflect(pt::TypeBuilder<TriggerSensor>& t) {
  using C = TriggerSensor;
  t.Field("wildAniaml", &C::wildAniaml)
      .Field("tiggerLayer", &C::tiggerLayer)
      .Field("sensorState", &C::sensorState)
      .Field("enter", &C::enter)
      .Field("exit", &C::exit);
}

void TriggerSensor::OnTriggerEnter(pt::Collider& other) {
  if (enter && wildAniaml && tiggerLayer.Contains(other.GetGameObject().Layer()))
    wildAniaml->SetState(&other.GetTransform(), sensorState);
}

// sensorState plays no part on leaving: the animal gets Nono whatever state entering had set.
void TriggerSensor::OnTriggerExit(pt::Collider& other) {
  if (exit && wildAniaml && tiggerLayer.Contains(other.GetGameObject().Layer()))
    wildAniaml->SetState(&other.GetTransform(), SceneWildAnimalAction::State::Nono);
}
