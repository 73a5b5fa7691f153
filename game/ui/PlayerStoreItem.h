#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

// One dog's entry in the dog store. Entries are siblings named "Item" + the dog index; each
// refreshes itself from the stored state whenever it is enabled.
class PlayerStoreItem : public pt::Component {
 public:
  pt::Handle<pt::GameObject> SelectBtn;
  pt::Handle<pt::GameObject> UnlockBtn;
  pt::Handle<pt::GameObject> SelectSprite;  // the chosen mark
  pt::Handle<pt::GameObject> lockSprite;
  pt::Handle<pt::Text> priceText;
  int dogId = 0;
  int dogCoins = 500;

  static void Reflect(pt::TypeBuilder<PlayerStoreItem>& t);
  void OnEnable() override;

  void UpdataUIState();
  void UnlockPlayer();
  void SelectPlayer();

 private:
  // The four marks: select, unlock, chosen, lock.
  void Look(bool select, bool unlock, bool chosen, bool locked);
};
