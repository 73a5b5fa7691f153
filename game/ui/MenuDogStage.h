#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

// The menu's stage: the shown dog model idles on a slowly turning turntable; dragging across
// this (transparent) UI area spins it by hand. When a dog is chosen the shown dog barks and
// plays "Happy".
class MenuDogStage : public pt::Component, public pt::IBeginDragHandler, public pt::IDragHandler {
 public:
  std::vector<pt::Handle<pt::GameObject>> dogs;  // the models; the active one is spun
  pt::Handle<pt::Transform> turntable;           // turns with the dog (may be unset)
  float idleDegreesPerSecond = 14;
  float degreesPerPixel = 0.45f;
  float idleAfterDrag = 2.5f;  // seconds before the idle turn comes back
  pt::AudioClipPtr barkClip;
  pt::Handle<pt::AudioSource> audioSource;

  static void Reflect(pt::TypeBuilder<MenuDogStage>& t);
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnBeginDrag(pt::PointerEventData& e) override;
  void OnDrag(pt::PointerEventData& e) override;

  // The model shown now, or null.
  pt::GameObject* ShownDog() const;
  // The shown dog barks and plays "Happy".
  void Cheer();
  float Heading() const { return heading_; }

 private:
  void Turn(float degrees);
  float heading_ = 0;
  float sinceDrag_ = 1e9f;
  int subscription_ = 0;
};
