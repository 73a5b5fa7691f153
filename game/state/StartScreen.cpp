/*
 * Awake prepares what later scenes rely on, then Start leaves the boot scene. The safe area and
 * the first dog are written in Awake, which runs before Start, so both are in place when the next
 * scene loads.
 */
#include "game/state/StartScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(StartScreen);

void StartScreen::Reflect(pt::TypeBuilder<StartScreen>& t) {
  t.Field("FirstLevel", &StartScreen::FirstLevel);
}

void StartScreen::Awake() {
  pt::Engine& engine = GetEngine();
  PlayerPrefsKey::SafeArea = engine.App().SafeArea();
  engine.App().SetSleepTimeout(-1);  // never dims

  // First launch (or a wiped store): dog 0 is owned and selected.
  pt::PrefsStore& store = PlayerPrefsKey::Store();
  std::string firstDog = PlayerPrefsKey::StateDogKey(0);
  // A missing key reads as 0, the same as a locked dog, so one test covers a new store. A stored 1
  // or 2 leaves the player's own selection alone.
  if (store.GetInt(firstDog, 0) == 0) {
    pt::PrefsStore::Transaction batch(store);
    store.SetInt(firstDog, 2);
    store.SetInt(PlayerPrefsKey::kCurrentDog, 0);
  }
}

void StartScreen::Start() {
  pt::Engine& engine = GetEngine();
  engine.GetTime().SetTimeScale(1);
  engine.GetTime().SetTargetFrameRate(kFrameRate);
  if (!engine.Scenes().LoadScene(FirstLevel))
    pt::Log::Error("StartScreen on '" + GetGameObject().Path() + "': FirstLevel '" + FirstLevel +
                   "' is not a scene of the build; the game stays on the boot screen");
}
