/*
 * Shows one dog's stored state as a set of buttons and marks, and changes that state when the dog
 * is bought or chosen. Choosing also updates the entry of the dog chosen before, found by name
 * among the siblings. The store itself is optional here: without it the states still change, but
 * no model is switched and no purchase result is reported to it.
 */
#include "game/ui/PlayerStoreItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/PlayerStore.h"

PT_REGISTER_COMPONENT(PlayerStoreItem);

void PlayerStoreItem::Reflect(pt::TypeBuilder<PlayerStoreItem>& t) {
  using P = PlayerStoreItem;
  t.Field("SelectBtn", &P::SelectBtn)
      .Field("UnlockBtn", &P::UnlockBtn)
      .Field("SelectSprite", &P::SelectSprite)
      .Field("lockSprite", &P::lockSprite)
      .Field("priceText", &P::priceText)
      .Field("dogId", &P::dogId)
      .Field("dogCoins", &P::dogCoins)
      .Method("UpdataUIState", &P::UpdataUIState)
      .Method("UnlockPlayer", &P::UnlockPlayer)
      .Method("SelectPlayer", &P::SelectPlayer);
}

void PlayerStoreItem::OnEnable() {
  UpdataUIState();
}

void PlayerStoreItem::Look(bool select, bool unlock, bool chosen, bool locked) {
  if (SelectBtn) SelectBtn->SetActive(select);
  if (UnlockBtn) UnlockBtn->SetActive(unlock);
  if (SelectSprite) SelectSprite->SetActive(chosen);
  if (lockSprite) lockSprite->SetActive(locked);
}

void PlayerStoreItem::UpdataUIState() {
  if (priceText) priceText->SetText(std::to_string(dogCoins));
  // State 0 is locked and can be bought, 1 is owned and can be chosen, 2 is the chosen dog. A dog
  // with nothing stored counts as locked.
  switch (PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::StateDogKey(dogId), 0)) {
    case 0:
      Look(false, true, false, true);
      break;
    case 1:
      Look(true, false, false, false);
      break;
    case 2:
      Look(false, false, true, false);
      break;
    default:
      break;  // a state this build does not know leaves the entry as it is
  }
}

void PlayerStoreItem::UnlockPlayer() {
  PlayerStore* store = PlayerStore::main.Get();
  if (!PlayerPrefsKey::BuyDog(dogId, dogCoins)) {
    if (store) store->NoEnoughCoin();
    return;
  }
  if (store) store->Purchased();
  // The same look as state 1: buying a dog does not choose it.
  Look(true, false, false, false);
}

void PlayerStoreItem::SelectPlayer() {
  pt::PrefsStore& prefs = PlayerPrefsKey::Store();
  // Held until the method returns, so it spans both state writes and the PlayerChange call.
  pt::PrefsStore::Transaction batch = PlayerPrefsKey::Batch();
  // Falls back to this dog, so when no current dog is stored no other entry is touched.
  const int prev = prefs.GetInt(PlayerPrefsKey::kCurrentDog, dogId);
  if (PlayerStore* store = PlayerStore::main.Get()) store->SelectDogs(dogId);
  // The previous dog's entry turns to owned. Choosing the chosen dog again keeps it chosen.
  if (prev != dogId) {
    // Written before the refresh below, because UpdataUIState reads the stored state. Going from
    // dog 0 to dog 2 sets dog 0 to 1, refreshes "Item0", then sets dog 2 to 2.
    prefs.SetInt(PlayerPrefsKey::StateDogKey(prev), 1);
    pt::Transform* parent = GetTransform().Parent();
    pt::Transform* entry = parent ? parent->Find("Item" + std::to_string(prev)) : nullptr;
    PlayerStoreItem* item =
        entry ? entry->GetGameObject().GetComponent<PlayerStoreItem>() : nullptr;
    if (item)
      item->UpdataUIState();
    else
      pt::Log::Warning("PlayerStoreItem: no entry \"Item" + std::to_string(prev) +
                       "\" beside dog " + std::to_string(dogId) + "'s; it refreshes when shown");
  }
  prefs.SetInt(PlayerPrefsKey::StateDogKey(dogId), 2);
  Look(false, false, true, false);
  PlayerPrefsKey::PlayerChange(dogId);
}
