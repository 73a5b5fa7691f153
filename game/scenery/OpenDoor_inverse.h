#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/scenery/TapDoorLeaf.h"

// A tap-toggled door leaf opening the other way from OpenDoor, to -90 degrees.
class OpenDoor_inverse : public TapDoorLeaf {
 public:
  OpenDoor_inverse() : TapDoorLeaf(-90) {}
  static void Reflect(pt::TypeBuilder<OpenDoor_inverse>& t);

  // Read-only mirrors of the shut and open Euler angles, for the state dump.
  pt::Vec3 defaultRot{0}, openRot{0};
  void Start() override;
};
