/*
 * Shows the model of the current dog and offers coins for a video. Awake publishes the store in
 * the static `main`, which the entries use to switch the model and report purchases.
 */
#include "game/ui/PlayerStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"

PT_REGISTER_COMPONENT(PlayerStore);

void PlayerStore::Reflect(pt::TypeBuilder<PlayerStore>& t) {
  using P = PlayerStore;
  t.Base<CoinVideoScreen>()
      .Field("dogs", &P::dogs)
      .Field("dogChip", &P::dogChip)
      .Field("buttonChip", &P::buttonChip)
      .Field("AudioSet", &P::AudioSet)
      .ReadOnly("main", [](const P& p, pt::DumpContext&) { return main.Get() == &p; })
      .Method("SelectDogs", &P::SelectDogs)
      .Method("ShowVideo", &P::ShowVideo)
      .Method("Back", &P::Back);
}

void PlayerStore::Awake() {
  main = this;
  UpdataCoinsLbl();
  // With no dog stored yet, model 0 is shown.
  SelectDogs(PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kCurrentDog, 0));
  // Tested once: the store has no poll of its own.
  if (addCoinButton) SetShown(addCoinButton, ads_access::AnyRewardReady());
}

void PlayerStore::OnDestroy() {
  // Cleared only while it still names this store, so one destroyed late does not wipe the entry of
  // a newer one.
  if (main.Raw() == this) main.Reset();
  CoinVideoScreen::OnDestroy();
}

void PlayerStore::SelectDogs(int _dogId) {
  // Tested before any model is hidden, so a bad index cannot leave the stage empty.
  if (_dogId < 0 || _dogId >= static_cast<int>(dogs.size())) {
    pt::Log::Warning("PlayerStore: no model for dog " + std::to_string(_dogId) + " (" +
                     std::to_string(dogs.size()) + " models); the shown model stays");
    return;
  }
  for (auto& dog : dogs)
    if (dog) dog->SetActive(false);
  SetShown(dogs[static_cast<size_t>(_dogId)], true);
}

void PlayerStore::ShowVideo() {
  ShowCoinVideo();  // with no ad on either network the offer stays as it is
}

void PlayerStore::Back() {}
