#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

// A prop the dog can push about (a ball, a cone): a knock when the dog hits it fast, a thud
// when it lands fast on the floor, and a rolling loop while it runs along the floor. Speeds
// are the length of `rigid`'s velocity; sounds start only above 1 m/s and the loop stops only
// below it.
class SceneHitItem : public pt::Component {
 public:
  static constexpr float kSoundSpeed = 1.0f;

  pt::Handle<pt::AudioSource> audioSource;
  pt::AudioClipPtr hitClip;
  pt::AudioClipPtr dropClip;  // optional
  pt::AudioClipPtr rollClip;  // optional
  pt::Handle<pt::Rigidbody> rigid;
  bool isRolling = false;

  static void Reflect(pt::TypeBuilder<SceneHitItem>& t);

  // The item's own source and body when the data names none.
  void Awake() override;
  void OnCollisionEnter(const pt::Collision& collision) override;
  void OnCollisionStay(const pt::Collision& collision) override;

 private:
  float Speed() const;
  void PlayOnce(const pt::AudioClipPtr& clip);
};
