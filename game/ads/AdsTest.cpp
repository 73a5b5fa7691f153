/*
 * Serves the buttons of a developer screen that switches scenes, wipes the saved data and opens
 * the cross-promotion pop-up. Start launches a coroutine that keeps the pop-up's button hidden
 * until CrossPromoController reports content. Clear and ShowPromoWindow report through the
 * optional status text.
 */
#include "game/ads/AdsTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ads/CrossPromoController.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(AdsTest);

void AdsTest::Reflect(pt::TypeBuilder<AdsTest>& t) {
  t.Field("crossBtn", &AdsTest::crossBtn)
      .Field("statusText", &AdsTest::statusText)
      .Method("TestScene", &AdsTest::TestScene)
      .Method("AdsScene", &AdsTest::AdsScene)
      .Method("Back", &AdsTest::Back)
      .Method("Clear", &AdsTest::Clear)
      .Method("ShowPromoWindow", &AdsTest::ShowPromoWindow)
      .Method("WaitCrossLoaded", &AdsTest::WaitCrossLoaded);
}

void AdsTest::Start() {
  if (crossBtn) StartCoroutine(WaitCrossLoaded());
}

pt::Routine AdsTest::WaitCrossLoaded() {
  // Polls once a second and ends when the button is active or gone; the handle is tested again
  // after each wait.
  while (crossBtn && !crossBtn->ActiveSelf()) {
    if (CrossPromoController::Instance && CrossPromoController::Instance->CrossPromoLoaded())
      crossBtn->SetActive(true);
    co_await pt::WaitForSeconds(1);
  }
}

void AdsTest::TestScene() {
  GetEngine().Scenes().LoadScene(1);
}

void AdsTest::AdsScene() {
  GetEngine().Scenes().LoadScene(2);
}

void AdsTest::Back() {
  GetEngine().Scenes().LoadScene(0);
}

void AdsTest::Clear() {
  // Counted before the wipe, since afterwards there would be nothing left to count.
  const size_t keys = PlayerPrefsKey::Store().Entries().size();
  const bool done = PlayerPrefsKey::Store().DeleteAll();
  if (statusText)
    statusText->SetText(done ? "Saved data cleared (" + std::to_string(keys) + " keys)"
                             : "Could not clear the saved data");
}

void AdsTest::ShowPromoWindow(int hour) {
  if (CrossPromoController::Instance) CrossPromoController::Instance->ShowPromoWindow(hour);
  // The call returns no result, so the window's visibility tells whether it worked; a missing
  // controller gives the same message.
  if (statusText &&
      !(CrossPromoController::Instance && CrossPromoController::Instance->IsPromoWindowShow()))
    statusText->SetText("The cross-promotion has nothing to show yet");
}
