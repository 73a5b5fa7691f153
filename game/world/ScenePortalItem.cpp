/*
 * Handles the dog's departure in one pass: effect, previous scene, quest save, destination, then
 * the load. The destination is left in PlayerPrefsKey because the scene loaded here is the loading
 * screen, not the destination itself.
 */
#include "game/world/ScenePortalItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/state/LoadScreenLink.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/SaveQuest.h"

PT_REGISTER_COMPONENT(ScenePortalItem);

void ScenePortalItem::Reflect(pt::TypeBuilder<ScenePortalItem>& t) {
  t.Field("particleObj", &ScenePortalItem::particleObj);
}

void ScenePortalItem::OnTriggerEnter(pt::Collider& other) {
  if (leaving_ || !other.GetGameObject().CompareTag("Player")) return;
  leaving_ = true;
  if (particleObj) {
    // The collider that entered may sit on a child object, so the position is taken from the root.
    particleObj->GetTransform().SetPosition(other.GetTransform().Root()->Position());
    particleObj->GetGameObject().SetActive(true);
    particleObj->Play();
  }
  pt::SceneManager& scenes = GetEngine().Scenes();
  PlayerPrefsKey::_previousScene = scenes.ActiveSceneName();
  // SaveAction builds its keys from the active scene's name, so it has to run before the load
  // changes that scene.
  if (SaveQuest* saver = GetEngine().FindObjectOfType<SaveQuest>()) saver->SaveAction();
  PlayerPrefsKey::_sceneToLoad = kDestination;
  scenes.LoadScene(LoadScreenLink::kLoadScreen);
}
