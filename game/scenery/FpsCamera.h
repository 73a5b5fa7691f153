#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Free look for test scenes: `MouseX` turns the object about its vertical axis with the mouse,
// `MouseY` pitches it, within [`minumumVert`, `maximumVert`].
class FpsCamera : public pt::Component {
 public:
  enum class RotationAxis { MouseX = 1, MouseY = 2 };
  RotationAxis axes = RotationAxis::MouseX;
  float minumumVert = -45;
  float maximumVert = 45;
  float sensHorizontal = 10;
  float sensVertical = 10;
  float _rotationX = 0;

  static void Reflect(pt::TypeBuilder<FpsCamera>& t);
  void Update() override;
};
