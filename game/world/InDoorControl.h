#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/ScenePitchingMachineAction.h"

// An activity spot at home (the food bowl, the bed, the tennis ball, the pitching machine): a
// dog standing in its trigger gets the HUD's button for `ActionName`; the HUD's action starts
// the dog's part and then `StartAction`, which runs the spot for `actionTime` seconds.
class InDoorControl : public pt::Component {
 public:
  bool IsPlay = false;              // the activity is running
  std::string ActionName;           // "Eat", "Sleep", "Tennis" or "PitchMachine"
  pt::Handle<pt::Animator> AniSet;  // the spot's own animation, trigger "Play" (optional)
  float actionTime = 4.0f;          // seconds
  pt::Handle<ScenePitchingMachineAction> PitchingMachine;  // fired at the start (optional)
  bool canControl = false;  // when clear, the stick and buttons are put away meanwhile

  static void Reflect(pt::TypeBuilder<InDoorControl>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  void StartAction();
  void ExitAction();
  // Only ends the activity (for scene bindings).
  void ExitAction1();

 private:
  void SetInputPanel(bool shown);
};
