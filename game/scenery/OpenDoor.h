#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/scenery/TapDoorLeaf.h"

// A tap-toggled door leaf opening to +90 degrees about the vertical.
class OpenDoor : public TapDoorLeaf {
 public:
  OpenDoor() : TapDoorLeaf(90) {}
  static void Reflect(pt::TypeBuilder<OpenDoor>& t);
};
