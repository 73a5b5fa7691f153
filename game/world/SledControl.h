#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/player/PlayerMoveController.h"

// A sled the dog pulls: its trigger links the dog (the HUD's mount button and the dog's
// `sledControl`), the mount button couples it with `conJoint` at the dog's "SledTransform"
// and shows the rope. A coupled sled stays linked wherever the dog goes; bought vegetables
// land on `VegTrans`.
class SledControl : public pt::Component {
 public:
  static constexpr const char* kHitch = "SledTransform";

  pt::Handle<pt::GameObject> RopeObj;
  pt::Handle<pt::ConfigurableJoint> conJoint;
  bool isEquip = false;  // coupled
  pt::Handle<PlayerMoveController> player;
  pt::Handle<pt::Transform> VegTrans;

  static void Reflect(pt::TypeBuilder<SledControl>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  // Couples when free, uncouples when coupled.
  void SetMount();

 private:
  void Couple();
  void Uncouple();
};
