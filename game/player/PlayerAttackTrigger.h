#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/DamageValues.h"
#include "game/world/CornController.h"

class PlayerMoveController;

// The dog's bite and carry reach: a trigger volume on a child of the dog's head. While the
// dog's animator plays a state tagged "Attack" or "Attack Melee", every solid collider inside it
// whose object can be hurt takes a bite each physics step (the target's own guard decides how
// many land; each that lands snaps the teeth). It also remembers a carryable toy in reach and
// picks it up onto `hornParent` (the mouth) or drops it.
class PlayerAttackTrigger : public pt::Component {
 public:
  float damageMultiplier = 1.0f;              // times the dog's bite strength
  pt::Handle<pt::Transform> hornParent;       // where a carried toy is held
  bool isHornOn = false;                      // a toy is being carried
  pt::Handle<CornController> corn;            // the toy in reach, or the one carried
  pt::Handle<PlayerMoveController> myAnimal;  // found in the parents at the first update
  pt::Handle<AnimalAnimator> playerAnimator;  // found in the parents at the first update
  pt::Handle<pt::Component> enemy;            // the one last considered for a bite
  pt::Handle<pt::AudioSource> biteAudio;      // plays `biteClip` (optional)
  pt::AudioClipPtr biteClip;                  // a snap of teeth on every bite that lands

  static void Reflect(pt::TypeBuilder<PlayerAttackTrigger>& t);
  void Start() override;
  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerStay(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  // The carry action: picks up the toy in reach, or drops the one carried.
  void SetLickAction();

 private:
  void BiteTest(pt::Collider& other);
};
