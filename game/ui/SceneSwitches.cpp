/*
 * Loads scenes on request and keeps a navigation agent heading for its target. The two scene
 * loaders differ only in where the name comes from: the call's argument or a field.
 */
#include "game/ui/SceneSwitches.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

PT_REGISTER_COMPONENT(TestChangeScene);
PT_REGISTER_COMPONENT(BackToMainMenu);
PT_REGISTER_COMPONENT(TestNav);

void TestChangeScene::Reflect(pt::TypeBuilder<TestChangeScene>& t) {
  t.Method("ChangeScene", &TestChangeScene::ChangeScene);
}

void TestChangeScene::ChangeScene(std::string _scene) {
  GetEngine().Scenes().LoadScene(_scene);
}

void BackToMainMenu::Reflect(pt::TypeBuilder<BackToMainMenu>& t) {
  t.Field("sceneName", &BackToMainMenu::sceneName)
      .Method("OnButtonClick", &BackToMainMenu::OnButtonClick);
}

void BackToMainMenu::OnButtonClick() {
  GetEngine().Scenes().LoadScene(sceneName);
}

void TestNav::Reflect(pt::TypeBuilder<TestNav>& t) {
  t.Field("agent", &TestNav::agent).Field("target", &TestNav::target);
}

void TestNav::Update() {
  // The position is read anew each frame, so a moving target is followed; with either handle unset
  // nothing happens.
  if (agent && target) agent->SetDestination(target->Position());
}
