#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Sits in the boot scene: records the safe area, keeps the screen awake, gives a first-time
// player their first dog, fixes the time scale and frame rate, and opens the first real scene.
class StartScreen : public pt::Component {
 public:
  static constexpr int kFrameRate = 30;

  // The scene opened after boot.
  std::string FirstLevel;

  static void Reflect(pt::TypeBuilder<StartScreen>& t);

  void Awake() override;
  void Start() override;
};
