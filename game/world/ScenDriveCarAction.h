#pragma once
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMoveController.h"
#include "game/world/SceneItemAction.h"

class ShipController;

// The boarding side of a vehicle (item kind `DriveCar`): a dog in its trigger gets the HUD's
// drive button and becomes this item's driver on action button 4 (the dog's controller calls
// `OpenBox`); it sits on the vehicle, and a second later `shipController` steers. Leaving puts
// the dog back beside the vehicle (clear of its hull's box), its controller and the boarding
// collider back a second later.
class ScenDriveCarAction : public SceneItemAction {
 public:
  static constexpr double kHandOverDelay = 1.0;  // seconds until steering, or until walking
  static inline const pt::Vec3 kSeat{0.0f, 0.8f, -0.3f};

  pt::Handle<pt::Transform> oldParent;    // the dog's parent before boarding
  bool isDrive = false;                   // the dog is seated
  pt::Handle<pt::Collider> itemCollider;  // boarding collider, off while seated (optional)
  pt::Handle<ShipController> shipController;
  pt::Handle<PlayerMoveController> pmc;  // the dog, found on the first contact

  static void Reflect(pt::TypeBuilder<ScenDriveCarAction>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  void OpenBox() override;
  void StopDrive();
  void SetShipController();
  void ShowCollider();
  void PlayAudio();

 private:
  PlayerMoveController* Dog(pt::Collider& other);
  // How far left of the seat the dog is set down: past the hull's side by its own radius.
  float SideStep(PlayerMoveController& dog);
};
