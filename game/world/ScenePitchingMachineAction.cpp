/*
 * Spawns a ball from the template, pushes it if it has a rigid body, and plays the shot through
 * the shared audio manager, even when no ball was created.
 */
#include "game/world/ScenePitchingMachineAction.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/AudioManager.h"

PT_REGISTER_COMPONENT(ScenePitchingMachineAction);

void ScenePitchingMachineAction::Reflect(pt::TypeBuilder<ScenePitchingMachineAction>& t) {
  t.Field("projectile", &ScenePitchingMachineAction::projectile)
      .Field("shootClip", &ScenePitchingMachineAction::shootClip)
      .Method("Pitch", &ScenePitchingMachineAction::Pitch);
}

void ScenePitchingMachineAction::Pitch() {
  const pt::Transform& self = GetTransform();
  pt::GameObject* ball =
      GetEngine().Instantiate(projectile, self.Position() + self.Forward(), self.Rotation());
  // A force applied for a single step changes speed by force times step over mass: with a 0.02 s
  // step and a 10 kg ball, 20 m/s forward and 10 m/s up.
  if (ball)
    if (auto* body = ball->GetComponent<pt::Rigidbody>())
      body->AddRelativeForce(pt::Vec3(0, kUp, kForward), pt::ForceMode::Force);
  if (AudioManager* audio = AudioManager::main.Get()) audio->PlaySound(shootClip);
}
