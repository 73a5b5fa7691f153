/*
 * Passes the target through the static _sceneToLoad, which is written before the load request
 * because LoadingSceneManager reads it to choose its scene.
 */
#include "game/state/LoadScreenLink.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(LoadScreenLink);

void LoadScreenLink::Reflect(pt::TypeBuilder<LoadScreenLink>& t) {
  t.Field("sceneToLoad", &LoadScreenLink::sceneToLoad).Method("Open", &LoadScreenLink::Open);
}

void LoadScreenLink::Open() {
  PlayerPrefsKey::_sceneToLoad = sceneToLoad;
  GetEngine().Scenes().LoadScene(kLoadScreen);
}
