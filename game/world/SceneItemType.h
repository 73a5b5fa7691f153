#pragma once
#include <cstdint>

// The kind of a world item. Scene files store the integer value; only `DriveCar` changes what
// the dog's controller offers (driving), the others label items for their authors.
enum class SceneItemType : int32_t {
  None = 0,
  NPC = 1,
  ParkBench = 2,
  DriveCar = 3,
  MoveCar = 4,
  FireHydrant = 5,
  Box = 6,
  Bone = 7,
};
