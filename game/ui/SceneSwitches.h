#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"

// Small scene switches bound to buttons, and the selection screen's chasing pup.

// Loads the scene named by the button's argument at once.
class TestChangeScene : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<TestChangeScene>& t);
  void ChangeScene(std::string _scene);
};

// Loads `sceneName` at once.
class BackToMainMenu : public pt::Component {
 public:
  std::string sceneName;
  static void Reflect(pt::TypeBuilder<BackToMainMenu>& t);
  void OnButtonClick();
};

// Sends its navigation agent after `target` every frame.
class TestNav : public pt::Component {
 public:
  pt::Handle<pt::NavMeshAgent> agent;
  pt::Handle<pt::Transform> target;
  static void Reflect(pt::TypeBuilder<TestNav>& t);
  void Update() override;
};
