/*
 * Hands the object to the engine for delayed destruction; both fields are read just once, in
 * Start.
 */
#include "game/world/ParticleDestory.h"

#include "engine/core/Engine.h"

PT_REGISTER_COMPONENT(ParticleDestory);

void ParticleDestory::Reflect(pt::TypeBuilder<ParticleDestory>& t) {
  t.Field("isDestory", &ParticleDestory::isDestory).Field("life_time", &ParticleDestory::life_time);
}

void ParticleDestory::Start() {
  if (isDestory) GetEngine().Destroy(&GetGameObject(), life_time);
}
