/*
 * Test HUD that turns the calls made by world items into plain fields a test can read. Show and
 * hide calls flip flags, while counters and the last arguments stay after a hide, so a test can
 * tell a repeated call from a single one.
 */
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/InDoorControl.h"
#include "game/world/ThemeEnterControl.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {

// A HUD that also writes down the world items' context buttons and rewards, with an input
// panel of its own.
class WorldHud : public RecordingHud {
 public:
  static void Reflect(TypeBuilder<WorldHud>&) {}
  Component* enterArea = nullptr;
  bool enterShown = false, driveShown = false, mountShown = false, indoorShown = false;
  int enterShows = 0, noMountTips = 0, rewards = 0, rewardExp = 0;
  Component* indoorSpot = nullptr;
  std::string rewardTips;
  // Null until Awake has run, and InputPanel() returns it as it is.
  GameObject* panel = nullptr;

  void Awake() override {
    RecordingHud::Awake();
    panel = GetEngine().CreateObject("TouchPadPanel");
  }
  void ShowEnterButton(ThemeEnterControl* area) override {
    enterArea = area;
    enterShown = true;
    ++enterShows;
  }
  void HideEnterButton() override { enterShown = false; }
  void ShowDriveButton() override { driveShown = true; }
  void HideDriveButton() override { driveShown = false; }
  void SetMountButton(bool value) override { mountShown = value; }
  void ShowIndoorButton(InDoorControl* spot) override {
    indoorSpot = spot;
    indoorShown = true;
  }
  void HideInDoorButton() override { indoorShown = false; }
  void ShowNoMountTips() override { ++noMountTips; }
  void ShowCoinParticle(int coinsPaid, int experience, const std::string& tips) override {
    ++rewards;
    rewardExp += experience;
    rewardTips = tips;
    // Calls PlayerHud directly, past any override in RecordingHud. Experience adds up but only the
    // last tips are kept: rewards of 5 and 20 leave rewards at 2 and rewardExp at 25.
    PlayerHud::ShowCoinParticle(coinsPaid, experience, tips);
  }
  GameObject* InputPanel() const override { return panel; }
};

}  // namespace pt::test
