#pragma once
// Fields a play-area scene sets on its spawner (component "OutDoorLoadDogs"):
//   playerParent       {"ref": spawn point}: the dog is built under it at local zero
//   cameraDriven       {"ref": normal rig, "component": "StateDrivenCamera"}
//   cameraDrivenSmall  {"ref": small rig} or null: used for dogs whose template sets isSmall
//   caelorMgr          {"ref": ..., "component": "SkySystem"} or null: told the dog
//   am                 {"ref": ..., "component": "AmbienceSequencer"} or null: told the dog
//   playerCamera       {"ref": main camera, "component": "Camera"}: given to the dog's
//                      OnScreenNavigator when it has one
//   isLoadUI           true: builds the HUD template "OutDoor/UI" under the spawner
//   ScalePlayer        true: the "Corvale Ridge" edition scales the dog by playerScale
//   playerScale        1.0 by default
// The dog comes from "OutDoor/Animal" ("OutDoor/Animal<CurrentDog>" in "Fennick Meadows").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/ambience/AmbienceSequencer.h"
#include "packages/camera_rig/StateDrivenCamera.h"
#include "packages/sky/SkySystem.h"

// Builds the player dog when a play area is created and wires the camera rig, the sky, the
// ambience, the navigation markers and the HUD to it.
class OutDoorLoadDogs : public pt::Component {
 public:
  static constexpr const char* kTemplate = "OutDoor/Animal";
  static constexpr const char* kHudTemplate = "OutDoor/UI";
  // Editions that differ from the plain game in how the dog is spawned.
  static constexpr const char* kPerDogTemplatesEdition = "Fennick Meadows";
  static constexpr const char* kScaledEdition = "Corvale Ridge";

  pt::Handle<pt::Transform> playerParent;
  pt::Handle<pt::StateDrivenCamera> cameraDriven;
  pt::Handle<pt::StateDrivenCamera> cameraDrivenSmall;
  pt::Handle<pt::SkySystem> caelorMgr;
  pt::Handle<pt::AmbienceSequencer> am;
  pt::Handle<pt::Component> playerCamera;
  bool isLoadUI = false;
  bool ScalePlayer = false;
  float playerScale = 1.0f;

  // The dog built by this spawner (null before creation or once it is gone).
  pt::Handle<pt::GameObject> player;

  static void Reflect(pt::TypeBuilder<OutDoorLoadDogs>& t);
  void Awake() override;

  // The template the dog is built from in this edition.
  static std::string TemplatePath(pt::Engine& engine);

 private:
  static void PointRig(pt::StateDrivenCamera& rig, pt::GameObject& dog);
};
