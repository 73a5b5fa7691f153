/*
 * Turns collisions into sounds according to the body's speed and the tag of what it touches.
 * Entering a contact plays one-shots, while a continuing contact starts or ends the rolling loop,
 * with isRolling remembering which of the two to check for.
 */
#include "game/world/SceneHitItem.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(SceneHitItem);

void SceneHitItem::Reflect(pt::TypeBuilder<SceneHitItem>& t) {
  using C = SceneHitItem;
  t.Field("audioSource", &C::audioSource)
      .Field("hitClip", &C::hitClip)
      .Field("dropClip", &C::dropClip)
      .Field("rollClip", &C::rollClip)
      .Field("rigid", &C::rigid)
      .Field("isRolling", &C::isRolling);
}

void SceneHitItem::Awake() {
  if (!audioSource) audioSource = GetGameObject().GetComponent<pt::AudioSource>();
  if (!rigid) rigid = GetGameObject().GetComponent<pt::Rigidbody>();
}

float SceneHitItem::Speed() const {
  return rigid ? glm::length(rigid->Velocity()) : 0.0f;
}

void SceneHitItem::PlayOnce(const pt::AudioClipPtr& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void SceneHitItem::OnCollisionEnter(const pt::Collision& collision) {
  if (!collision.gameObject || Speed() <= kSoundSpeed) return;
  if (collision.gameObject->CompareTag("Floor")) {
    // Both clips are tried on a landing; PlayOnce skips one that is not set.
    PlayOnce(dropClip);
    PlayOnce(rollClip);
  } else if (collision.gameObject->CompareTag("Player")) {
    PlayOnce(hitClip);
  }
}

void SceneHitItem::OnCollisionStay(const pt::Collision& collision) {
  if (!rollClip || !audioSource) return;
  // The loop can end during contact with any object but starts only on the floor. At exactly 1 m/s
  // neither test passes, so the current state is kept.
  if (isRolling) {
    if (Speed() < kSoundSpeed) {
      audioSource->SetLoop(false);  // the current pass plays out
      isRolling = false;
    }
  } else if (collision.gameObject && collision.gameObject->CompareTag("Floor") &&
             Speed() > kSoundSpeed) {
    // The clip has to be in place before Play, which plays the source's current clip.
    audioSource->clip = rollClip;
    audioSource->Play();
    audioSource->SetLoop(true);
    isRolling = true;
  }
}
