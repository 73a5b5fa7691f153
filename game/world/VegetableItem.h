#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/SledControl.h"

// A basket at the vegetable stall. A tap on it (the pointer picker's "OnMouseUpAsButton")
// offers the HUD's buy button for the sled the dog is pulling, or the no-sled tip; the HUD's
// buy button takes the coins and calls `Bug`, which loads one vegetable onto that sled.
class VegetableItem : public pt::Component {
 public:
  std::string vegName;
  int prices = 3;                // coins
  int score = 5;                 // experience
  std::string vegObj;            // template of the vegetable placed on the sled
  pt::Handle<SledControl> sled;  // the coupled sled of the last tap
  pt::AudioClipPtr dropClip;

  static void Reflect(pt::TypeBuilder<VegetableItem>& t);

  void VegetableBasketClicked();
  void Bug();

  // Where the n-th vegetable on a sled's load spot goes: the first at the spot itself, then
  // side by side in rows of three, two rows deep, the next layer on top.
  static pt::Vec3 LoadSlot(int n);
};
