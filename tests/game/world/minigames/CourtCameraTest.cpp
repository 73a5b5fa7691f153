#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/world/ThemeEnterControl.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// A court's own camera is tagged "MainCamera" too (the ball's touch rays come from it): going
// in must still remember, and coming out bring back, the town's camera.
TEST(CourtCamera, EnteringRemembersTheTownsCameraNotTheCourtsOwn) {
  Engine engine{HeadlessConfig()};
  GameObject* town = engine.CreateObject("Main Camera");
  town->SetTag("MainCamera");
  Camera* townCamera = town->AddComponent<Camera>();
  GameObject* court = engine.CreateObject("BallCourt");
  auto* area = court->AddComponent<ThemeEnterControl>();
  area->PlayCamera = engine.CreateObject("Play", &court->GetTransform());
  GameObject* own = engine.CreateObject("Camera", &area->PlayCamera->GetTransform());
  own->SetTag("MainCamera");
  Camera* courtCamera = own->AddComponent<Camera>();
  area->PlayCamera->SetActive(false);
  // The court's camera comes first in the scene's order, as it does in the town.
  town->GetTransform().SetAsLastSibling();
  engine.Frame();

  area->Enter();
  EXPECT_EQ(area->MainCamera.Get(), townCamera);
  EXPECT_FALSE(townCamera->IsEnabled());
  EXPECT_EQ(Camera::Main(engine), courtCamera);
  area->Enter();  // again while inside
  EXPECT_EQ(area->MainCamera.Get(), townCamera);
  area->DelayExit();
  EXPECT_TRUE(townCamera->IsEnabled());
  EXPECT_EQ(Camera::Main(engine), townCamera);
}

}  // namespace
}  // namespace pt::test
