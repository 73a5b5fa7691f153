#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/SceneItemType.h"

// Base of the world items the dog can bump into or use. The dog's controller reaches an item
// through `OpenBox` without knowing its concrete kind, so an item must cope with being opened
// on every physics step of a continued contact.
class SceneItemAction : public pt::Component {
 public:
  SceneItemType itemType = SceneItemType::None;
  pt::Handle<pt::AudioSource> audioSource;  // where the item's sounds play
  pt::AudioClipPtr rewardClip;              // the sound of taking the item

  static void Reflect(pt::TypeBuilder<SceneItemAction>& t);

  // Plays `rewardClip` once on `audioSource` when both are set.
  virtual void GetReward();
  // The item's reaction to the dog; nothing by default.
  virtual void OpenBox() {}
};
