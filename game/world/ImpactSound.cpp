/*
 * Turns a collision into at most one one-shot sound. The knock's relative speed is tested first,
 * then the tags are tried in order, and the first match that has a clip plays and ends the search.
 */
#include "game/world/ImpactSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

PT_REGISTER_COMPONENT(ImpactSound);

void ImpactSound::Reflect(pt::TypeBuilder<ImpactSound>& t) {
  t.Field("tags", &ImpactSound::tags)
      .Field("clips", &ImpactSound::clips)
      .Field("minSpeed", &ImpactSound::minSpeed)
      .Field("fullSpeed", &ImpactSound::fullSpeed);
}

void ImpactSound::OnCollisionEnter(const pt::Collision& collision) {
  if (!collision.gameObject) return;
  const float speed = glm::length(collision.relativeVelocity);
  if (speed < minSpeed) return;
  pt::AudioSource* source = GetComponent<pt::AudioSource>();
  if (!source) return;
  // The lists are paired by index, so a tag or clip beyond the shorter list is ignored.
  const size_t count = std::min(tags.size(), clips.size());
  for (size_t i = 0; i < count; ++i) {
    if (!collision.gameObject->CompareTag(tags[i]) || !clips[i]) continue;
    const float span = std::max(fullSpeed - minSpeed, 0.01f);
    // Volume climbs from 0.25 at minSpeed to 1 at fullSpeed: with 0.8 and 6.0, a knock of 3.4 m/s
    // gives 0.25 + 0.75 * 2.6 / 5.2 = 0.625.
    source->PlayOneShot(clips[i],
                        std::clamp(0.25f + 0.75f * (speed - minSpeed) / span, 0.0f, 1.0f));
    return;
  }
}
