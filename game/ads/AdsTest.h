#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

// The developer's ad test screen: scene switches by build index, wiping the preferences, and
// the cross-promotion pop-up on request; its pop-up button shows once the pop-up has content.
class AdsTest : public pt::Component {
 public:
  pt::Handle<pt::GameObject> crossBtn;  // optional
  pt::Handle<pt::Text> statusText;      // optional: tells what the last button did

  static void Reflect(pt::TypeBuilder<AdsTest>& t);
  void Start() override;

  void TestScene();  // build index 1
  void AdsScene();   // build index 2
  void Back();       // build index 0
  // Deletes every stored preference: coins, unlocks, settings and all other progress.
  void Clear();
  void ShowPromoWindow(int hour);

  pt::Routine WaitCrossLoaded();
};
