#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// A door leaf that a tap or click on its collider toggles between shut and open, easing
// towards the wanted rotation every frame. The open rotation is the shut one turned by
// `DoorOpenAngle` about the vertical. The ease blends rotations, not Euler angles, so the leaf
// always swings the short way about its hinge, whatever the angles read back as.
class TapDoorLeaf : public pt::Component {
 public:
  float smooth = 15;
  float DoorOpenAngle = 90;
  bool open = false;
  pt::Handle<pt::Transform> door;

  void Start() override;
  void Update() override;
  void OnMouseDown() { open = !open; }

 protected:
  explicit TapDoorLeaf(float openAngle) : DoorOpenAngle(openAngle) {}
  // World Euler angles of the shut and open leaf, taken at the first update.
  pt::Vec3 shutEuler_{0}, openEuler_{0};

 private:
  pt::Quat shut_{1, 0, 0, 0}, opened_{1, 0, 0, 0};
  bool ready_ = false;
};
