/*
 * Swaps the small spray for the big one when a collider tagged "Player" enters, then signals the
 * quest.
 */
#include "game/world/SprinklersControl.h"

#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(SprinklersControl);

void SprinklersControl::Reflect(pt::TypeBuilder<SprinklersControl>& t) {
  t.Field("ParticleSmall", &SprinklersControl::ParticleSmall)
      .Field("ParticleBig", &SprinklersControl::ParticleBig);
}

void SprinklersControl::OnTriggerEnter(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  // The big spray's own active flag is the latch, so it must start inactive for the first entry to
  // count.
  if (ParticleBig && ParticleBig->ActiveSelf()) return;
  if (ParticleSmall) ParticleSmall->SetActive(false);
  if (ParticleBig) ParticleBig->SetActive(true);
  QuestSignal::Send(GetGameObject(), 0);
}
